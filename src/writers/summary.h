// The summary of two games or more: a header and a line for each game, the
// picture's name to the left and the results to the right of their
// columns, the ratios lined up at their decimal points, the marks after
// them, and the season's line last.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "writers/texts.h"

// In `columns` columns, or with no limit where it is 0. Where the names do
// not fit whole, the header's words take two lines and the names the rest,
// shortened in their middle, the season's mark going below where it does
// not fit beside it; below 60 columns each game takes two lines, its name
// over its numbers.
std::string summary_table(const std::vector<GameLine>& games, const GameLine& season,
                          std::size_t columns);
