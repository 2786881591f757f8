// The rows a program takes: comma-separated values, a header line and a
// line for each game, by RFC 4180.
#pragma once

#include <memory>
#include <string>

#include "writers/output.h"
#include "writers/writer.h"

// The header line, and the line of a game.
std::string csv_header();
std::string csv_line(const Game& game);

// A field of a CSV line, quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text);

// A text field of a CSV line, a name or a message, as a spreadsheet is to
// show it: "'" before a start that it would take for a formula (= + - @, a
// tab or a carriage return), and each byte that is not UTF-8 as U+FFFD, so
// that the file stays UTF-8.
std::string csv_text(const std::string& text);

// --csv: the lines to `lines`, each game's messages to `messages`.
std::unique_ptr<Writer> csv_writer(Output& lines, Output& messages);
