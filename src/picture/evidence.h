// The evidence of each cell beyond the columns that tell its digits, from
// the shape that the game's font, drawn as a person reads it, gives each
// digit: a mark that happens to match a template, ink that starts no digit,
// two numbers in one cell, and the colours of something laid over the
// number, such as the mouse pointer, each doubt a cell's number.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "picture/ink.h"
#include "picture/verdict.h"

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

// What a cell shows, for weighing: each column's rows (bit r for row r) of
// the ink, and of whatever is not the ground (all of them where the ground
// cannot be told); its colours; and the digits read in the ink, where each
// stands.
struct CellLook {
  int w = 0;
  std::uint16_t ink[grid_size + 1] = {}, drawn[grid_size + 1] = {};
  static_assert(glyph_rows <= 16, "a column's rows in 16 bits");
  Census colours;
  Reading reading = 0;
  int count = 0;
  Match matches[grid_size];
};
using CellLooks = std::vector<CellLook>;  // by cell

// A cell's look from its pixels, its digits drawn in `ink`: the ground is the
// most frequent colour of the row above the glyphs, which no template's
// column reaches, in the columns that hold no ink.
void look_at(const CellColours& cell, int w, Colour ink, CellLook& look);

// Doubts the number of each cell whose look shows it to be other than a
// number of the game's font drawn in `ink`: the looks of the cells that show
// digits, and their pixels, which `pixels` gives when they are asked for. A
// reading is never changed.
void weigh_evidence(const CellLooks& looks, Colour ink, ScreenReading& s,
                    const std::function<const CellPixels&()>& pixels);
