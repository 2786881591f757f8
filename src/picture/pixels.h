// A picture's pixels as the readers hand them on: a colour each, the cells'
// glyph rows, and the ink the game draws its digits in.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/cells.h"

// The widest a cell is looked at, in columns.
constexpr int grid_size = 100;

// The rows a digit's column spans, from its foot; the recognizer looks at no
// others, so the sampler reads no others.
constexpr int glyph_rows = 11;

// A pixel's colour as the picture gives it: a palette index in an 8-bit
// picture, 0xRRGGBB in a decoded one; no_colour where the picture has no
// pixel (past its end, or before its start).
using Colour = std::uint32_t;
constexpr Colour no_colour = 0xffffffffu;

// The pixels of a cell's glyph rows, [r][c] being storage row x0 + r and
// pixel column y0 + c.
using CellColours = Colour[glyph_rows][grid_size];

// The palette index the game draws its digits in.
constexpr std::uint8_t game_ink = 0x33;

// The pixels of the eighteen cells, in the order of the cell table; in a
// struct, as a standard container holds no array.
struct Sampled {
  CellColours at;
};
using CellPixels = std::vector<Sampled>;

// The eighteen cells' pixels of a picture of any kind, as the `sample` of
// its reader gives each cell's.
template <typename AnyPicture>
CellPixels sample_cells(AnyPicture& picture) {
  CellPixels sampled(cell_count);
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    sample(picture, c.rows.x0, c.rows.x, c.columns.y0, c.columns.y,
           sampled[static_cast<std::size_t>(i)].at);
  }
  return sampled;
}
