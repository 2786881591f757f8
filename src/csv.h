// The rows a spreadsheet takes: comma-separated values, one line for each
// picture, by RFC 4180.
#pragma once

#include <string>
#include <vector>

#include "valuation.h"

// The names of the columns: the picture, the 18 readings in the cell
// table's order, the results and the messages.
std::vector<std::string> csv_columns();

// The header line, and the line of a picture.
std::string csv_header();
std::string csv_line(const std::string& path, const Valued& picture);

// The picture's warnings or error without "zaq: ", joined by "; ", after
// "unsure" for a game with a cell not read or doubtful.
std::string message_field(const ScreenReading& screen);

// A field of a CSV line, quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text);

// A text field of a CSV line, a name or a message, as a spreadsheet is to
// show it: "'" before a start that it would take for a formula (= + - @, a
// tab or a carriage return), and each byte that is not UTF-8 as U+FFFD, so
// that the file stays UTF-8.
std::string csv_text(const std::string& text);
