// The page's JSON: what the console shows for each game, with its readings
// and size, the season's line and count lines; and what the page must know
// of the program (where the cells lie, what reading a file takes, the
// limits, config.txt), so that the page's script writes none of it again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture/source.h"
#include "valuation/config.h"
#include "writers/output.h"
#include "writers/writer.h"

// A JSON string or list of strings, added to out: quotes, backslashes and
// control characters escaped; the rest, UTF-8 included, as it is.
void put_json(std::string& out, const std::string& text);
void put_json(std::string& out, const std::vector<std::string>& lines);

// A game as its card and its line in the summary show it.
std::string game_json(const Game& game);

// {"games": [each game], "season": its line and ratio, "count": the count
// lines, when folders were read}: what the page shows of a season.
std::unique_ptr<Writer> json_writer(Output& out);

// The cells, the statistics rows and columns as the readings table names
// them, the first bytes that tell a file's kind, and the largest file read.
std::string layout_json(std::int64_t largest_file);

// The parts of a file that reading it takes, as a list of [from, to].
std::string ranges_json(const std::vector<Range>& ranges);

// What config.txt gives: its warnings and each coefficient as it was read.
std::string config_json(const Config& config);
