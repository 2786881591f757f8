// The page's JSON: what the console shows for a picture, with its readings
// and size, and what the page must know of the program (where the cells
// lie, what reading a file takes, the limits), so that the page's script
// writes none of it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "picture/screen.h"
#include "report.h"
#include "tally.h"
#include "valuation.h"

// A JSON string or list of strings, added to out: quotes, backslashes and
// control characters escaped; the rest, UTF-8 included, as it is.
void put_json(std::string& out, const std::string& text);
void put_json(std::string& out, const std::vector<std::string>& lines);

// A picture read: its messages, readings, size and results.
std::string picture_json(const std::string& name, const Valued& picture);

// Its results alone, valued again with other coefficients.
std::string results_json(const std::string& name, const Valued& picture);

// The cells, the statistics rows and columns as the readings table names
// them, the first bytes that tell a file's kind, and the largest file read.
std::string layout_json(std::int64_t largest_file);

// The season's line, and its ratio as a percentage without "%" for the
// page's chart (empty without a market).
std::string season_json(const SeasonSum& season);

// The count line of a season's folders, and the line of the files passed
// over.
std::string count_json(const Tally& tally);

// The parts of a file that reading it takes, as a list of [from, to].
std::string ranges_json(const std::vector<Range>& ranges);

// What config.txt gives: its warnings and each coefficient as it was read.
std::string config_json(const Config& config);
