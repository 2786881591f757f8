// A cell as the weighing takes it: the rows of its columns in the ink and in
// anything else drawn, its colours, and the digits read in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "picture/cells.h"
#include "picture/digits.h"
#include "picture/pixels.h"
#include "picture/reading.h"

// A ground, or a span, of more colours than this tells nothing by them, as
// a textured ground or a photograph's does not.
constexpr int few_colours = 16;

// The colours of some pixels, and how many of each: few of them, or not.
struct Census {
  std::array<std::pair<Colour, int>, few_colours + 2> counts;
  std::size_t size = 0;
  bool few = true;

  void add(Colour c);
  void put(Colour c, int n) { counts[size++] = {c, n}; }  // one not added yet
  Colour most() const;
};

// Some of a cell's columns, bit c for column c.
struct ColumnSet {
  std::uint64_t low = 0, high = 0;
  static_assert(grid_size <= 128, "a cell's columns in two words");

  bool has(int c) const { return ((c < 64 ? low >> c : high >> (c - 64)) & 1) != 0; }
  void set(int c) { (c < 64 ? low : high) |= std::uint64_t{1} << (c & 63); }
  bool none() const { return (low | high) == 0; }
  // The columns `by` further on (back where negative), 0 < |by| < 64.
  ColumnSet shifted(int by) const {
    if (by > 0) return {low << by, high << by | low >> (64 - by)};
    return {low >> -by | high << (64 + by), high >> -by};
  }
  ColumnSet operator|(const ColumnSet& o) const { return {low | o.low, high | o.high}; }
  ColumnSet operator&(const ColumnSet& o) const { return {low & o.low, high & o.high}; }
  ColumnSet operator~() const { return {~low, ~high}; }
  // Columns [from, to), clamped to [0, 128).
  static ColumnSet span(int from, int to);
};

// What a cell shows, for weighing: each column's rows (bit r for row r) of
// the ink, and of whatever is not the ground (all of them where the ground
// cannot be told); its colours; and the digits read in the ink, where each
// stands.
struct CellLook {
  int w = 0;
  std::uint16_t ink[grid_size + 1] = {}, drawn[grid_size + 1] = {};
  static_assert(glyph_rows <= 16, "a column's rows in 16 bits");
  Census colours;
  Colour ground = no_colour;  // none where the cell does not tell it
  Reading reading = 0;
  int count = 0;
  Match matches[grid_size];
};
using CellLooks = std::vector<CellLook>;  // by cell

// A look's columns that hold ink, and those that hold anything else drawn.
struct LookColumns {
  ColumnSet inked, beside;
  explicit LookColumns(const CellLook& l);
};
// The looks of the cells whose digits are weighed, by cell; null for the
// others.
using DigitLooks = std::array<const CellLook*, cell_count>;
