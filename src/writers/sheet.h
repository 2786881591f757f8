// The parts of the workbook in SpreadsheetML that do not follow the games:
// the package's fixed parts, the sheet's head and tail, the cells' styles
// and the comments with their drawing.
#pragma once

#include <string>
#include <vector>

#include "writers/zip.h"

// Text for XML: its markup characters as entities; the characters XML
// cannot hold (controls, U+FFFE and U+FFFF) as U+FFFD; every byte that is
// not UTF-8 written out, as \xe8, so that two names stay two; and a
// carriage return as a reference, which a reader would otherwise take for a
// line end.
std::string xml_text(const std::string& text);

// A1, B1, ..., W1: the column's letters and the row's number.
std::string cell_name(int column, int row);

// The widest a column can be, and the widest the names and the messages
// get: longer ones wrap, so that a printed page keeps the results beside
// the names at a size that reads.
constexpr int widest = 255, widest_text = 40;

// The sheet's start with the columns' widths, and its end: the filter over
// `filtered`, the page, and the title above each printed page.
std::string sheet_head(const std::vector<int>& widths);
std::string sheet_tail(const std::string& filtered, const std::string& title);

// The workbook's own part, which names the filter's range.
std::string workbook(const std::string& filtered);

// The parts before the sheet, in their order, and after them the names of
// the parts the season fills, in theirs.
const std::vector<ZipEntry>& fixed_parts();
const std::vector<const char*>& filled_parts();

// The cells' styles, by their place in cellXfs.
enum Style {
  plain,
  ratio,
  bold,
  grouped,
  text_wraps,
  season_count,
  season_ratio,
  no_market,
  season_no_market,
  heading,      // bold, its words wrapping
  doubted,      // a reading doubted, filled in amber
  no_digit,     // a cell where no digit was found, filled in grey
  season_text,  // bold, wrapping as a game's message does
};

// A comment on a cell, and the part of them all with its drawing, where
// Excel looks for it.
struct Comment {
  int column, row;
  std::string text;
};
std::string comments_part(const std::vector<Comment>& comments);
std::string drawing_part(const std::vector<Comment>& comments);
