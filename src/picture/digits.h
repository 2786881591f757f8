// The game font's digits, recognised column by column in a cell's ink: the
// templates, the grids and colours they are matched in, and the scan.
#pragma once

#include <cstdint>

#include "picture/pixels.h"
#include "picture/reading.h"

// Ink grid: cell [r][c] is storage row x0 + r, pixel column y0 + c of the cell;
// 3 for ink, 0 for blank.
using Grid = std::uint16_t[grid_size][grid_size];

// A digit is known by one column of its glyph, rows 0 (foot) to 10; '#' is ink
// and '.' blank. The 1 also needs the column after it blank.
struct Template {
  int digit;
  const char* column;
  bool next_blank;
  int advance;  // columns from this glyph's start to where the next may start
};
constexpr int template_count = 10;
extern const Template templates[template_count];
// The advance of digit d's template.
int advance_of(int digit);

// The most columns a glyph draws in, its telling column and any bearing
// before it among them, and the most blank columns of spacing after it: a
// game's font is not known, but no screen drawn within the templates'
// rules takes more. Two telling columns of neighbours then stand no
// further apart than the rest of one glyph, its spacing, and the next one
// up to its telling column.
constexpr int widest_glyph = 12, widest_spacing = 12;
constexpr int widest_pitch = 2 * widest_glyph - 1 + widest_spacing;

// Where a digit read stands: the column that told it, and its advance.
// Two bytes a field: a cell's look holds one for each of its columns.
struct Match {
  std::int16_t column, digit, advance;
};

// Reads the number in the first w columns of the grid, and counts the digits
// found in *digits: a lone 0 is a digit, an empty cell has none. *doubtful
// tells whether the cell holds ink that no glyph of the digits read can
// reach, or two digits further apart than two glyphs.
Reading recognize(const Grid& a, std::int32_t w, int* digits = nullptr, bool* doubtful = nullptr);

// The same in a cell's pixels, the digits being drawn in `ink`; where each
// digit stands in matches[0 .. *digits), when given room for grid_size.
Reading recognize(const CellColours& cell, std::int32_t w, Colour ink, int* digits = nullptr,
                  bool* doubtful = nullptr, Match* matches = nullptr);

// Reads the number from the codes of the first w columns of a cell, bit r of
// column[c] set for ink in row r; the columns from w on are blanked first.
Reading scan_columns(int (&column)[grid_size + 1], std::int32_t w, int* digits,
                     bool* doubtful = nullptr, Match* matches = nullptr);
