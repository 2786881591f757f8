// Many games at once: the pictures named on the command line, where a
// folder stands for the statistics screens in it, each reported in turn,
// then a summary of the games.
#pragma once

#include <string>
#include <vector>

#include "report.h"

// Each picture's block, then the summary of two games or more, and, where
// folders were named, how many statistics screens were read and how many
// other files passed over. False when a picture named could not be read or
// a folder held no statistics screen.
bool report_pictures(const std::vector<std::string>& names, const Coefficients& k);

// The same as comma-separated values: the header and a line for each
// picture named and each statistics screen in a folder.
bool write_csv(const std::vector<std::string>& names, const Coefficients& k);
