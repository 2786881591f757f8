// The digit recognizer: a column's ink as a number, matched against the
// templates' numbers, and the scan that walks a cell's columns.
#include "picture/digits.h"

#include <algorithm>
#include <array>

// Tried in this order; at most one can match, since they all differ.
const Template templates[template_count] = {
    {1, "#..........", true, 2},  {2, "#......##..", false, 1}, {3, "..###......", false, 1},
    {4, ".#########.", false, 2}, {5, "..####...#.", false, 1}, {6, "..#####....", false, 5},
    {7, "##.......#.", false, 4}, {8, "..##....#..", false, 5}, {9, ".....####..", false, 5},
    {0, "..#.....#..", false, 6},
};

int advance_of(int digit) {
  for (const Template& t : templates)
    if (t.digit == digit) return t.advance;
  return 1;
}

namespace {

// A template's column as a number: bit r set for ink in row r.
int pattern_code(const char* pattern) {
  int code = 0;
  for (int r = 0; r < glyph_rows; ++r) {
    if (pattern[r] == '#') code |= 1 << r;
  }
  return code;
}

// A cell holding anything but ink or blank matches no template, so its
// column gets a code none of them has.
constexpr int no_template = -1;

// A column as a number: bit r set for ink in row r, or no_template for a
// column holding a cell that is neither ink nor blank. Written for every
// column of the grid at once, which the compiler turns into wide steps.
void column_codes(const Grid& a, int* code) {
  for (int c = 0; c < grid_size; ++c) {
    std::uint16_t ink_rows = 0, other = 0;
    for (int r = 0; r < glyph_rows; ++r) {
      const std::uint16_t v = a[r][c];
      const std::uint16_t is_ink = v == 3 ? 0xffff : 0;
      ink_rows = static_cast<std::uint16_t>(ink_rows | (is_ink & (1u << r)));
      other = static_cast<std::uint16_t>(other | (v & ~is_ink));
    }
    code[c] = other ? no_template : ink_rows;
  }
}

// The columns to scan for a width w: every template needs ink, so no digit
// starts in the blank columns past the grid, and the scan can stop at its
// edge without changing the number.
int scan_end(std::int32_t w) {
  return w <= 0 ? 0 : w < grid_size ? static_cast<int>(w) : grid_size;
}

// Whether ink stands where no glyph of the digits read can reach: more than
// a glyph's width before the first telling column or from the last on, or
// between two telling columns further apart than two glyphs' parts.
bool unexplained(const int* column, int end, int first, int last, int widest_gap) {
  if (widest_gap > widest_pitch) return true;
  const auto inked = [&](int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, end);
    return from < to && std::any_of(column + from, column + to, [](int c) { return c != 0; });
  };
  return inked(0, first - (widest_glyph - 1)) || inked(last + widest_glyph, end);
}

// Reads the number from the columns' codes, column[end] being the blank one
// after the last sampled; where each digit stands in `matches`, when given.
Reading scan(const int* column, int end, int* digits, bool* doubtful, Match* matches = nullptr) {
  static const auto codes = [] {
    std::array<int, template_count> c{};
    for (int t = 0; t < template_count; ++t) c[t] = pattern_code(templates[t].column);
    return c;
  }();
  std::uint32_t rez = 0;
  int count = 0;
  int first = 0, last = 0, widest_gap = 0;  // where the digits stand
  for (int ii = 0; ii < end;) {
    // Blank, as most columns are: no template matches. Four at a time
    // where four are left.
    if (ii + 4 <= end && (column[ii] | column[ii + 1] | column[ii + 2] | column[ii + 3]) == 0) {
      ii += 4;
      continue;
    }
    if (column[ii] == 0) {
      ++ii;
      continue;
    }
    const Template* found = nullptr;
    for (int t = 0; t < template_count && !found; ++t) {
      if (column[ii] == codes[t] && (!templates[t].next_blank || column[ii + 1] == 0))
        found = &templates[t];
    }
    if (found) {
      if (matches)
        matches[count] = {static_cast<std::int16_t>(ii), static_cast<std::int16_t>(found->digit),
                          static_cast<std::int16_t>(found->advance)};
      rez = rez * 10u + static_cast<std::uint32_t>(found->digit);
      if (count == 0) first = ii;
      widest_gap = count == 0 ? 0 : std::max(widest_gap, ii - last);
      last = ii;
      ii += found->advance;
      ++count;
    } else {
      ii += 1;
    }
  }
  if (digits) *digits = count;
  if (doubtful) *doubtful = count > 0 && unexplained(column, end, first, last, widest_gap);
  return to_int32(rez);
}

}  // namespace

Reading recognize(const CellColours& cell, std::int32_t w, Colour ink_colour, int* digits,
                  bool* doubtful, Match* matches) {
  const int end = scan_end(w);
  int column[grid_size + 1] = {};
  for (int r = 0; r < glyph_rows; ++r) {
    for (int c = 0; c < end; ++c) column[c] |= (cell[r][c] == ink_colour ? 1 : 0) << r;
  }
  return scan(column, end, digits, doubtful, matches);
}

Reading recognize(const Grid& a, std::int32_t w, int* digits, bool* doubtful) {
  const int end = scan_end(w);
  int column[grid_size + 1];
  column_codes(a, column);
  // The columns from the scan width on read blank, the one after the last
  // sampled column among them.
  std::fill(column + end, column + grid_size + 1, 0);
  return scan(column, end, digits, doubtful);
}

Reading scan_columns(int (&column)[grid_size + 1], std::int32_t w, int* digits, bool* doubtful,
                     Match* matches) {
  const int end = scan_end(w);
  std::fill(column + end, column + grid_size + 1, 0);
  return scan(column, end, digits, doubtful, matches);
}
