// What a screen draws in its cells beside the digits' ink: a ground of one
// colour or a texture of several, the font's other colours (shades,
// outlines), and what lies over the numbers.
//
// A glyph spans its telling column and at most widest_glyph - 1 columns
// either side of it, so a colour that stands further than that from every
// ink column of a cell is no glyph's. Where three cells or more show it, it
// is the ground's texture, scattered or not, and nothing is weighed in it.
// Every other colour is weighed with the ink, as part of a glyph or as a
// mark beside it: the font's shades, and what lies over the numbers. A
// colour that no more than two cells show is what lies over them, a
// pointer or a window, unless the glyph of a digit shown no more than twice
// draws in it; the glyphs tell which.
#pragma once

#include <cstdint>
#include <functional>

#include "picture/look.h"
#include "picture/pixels.h"
#include "reading/pitches.h"

struct Drawn {
  // Each cell's columns' rows in the colours weighed beside the ink, and of
  // those, in a colour that no more than two cells show, and the columns
  // that show any.
  std::uint16_t marks_at(int i, int c) const {
    return plain[i] ? static_cast<std::uint16_t>(looks[i]->drawn[c] & ~looks[i]->ink[c])
                    : marks[i][c];
  }
  std::uint16_t rare_at(int i, int c) const { return any_rare[i] ? rare[i][c] : 0; }
  ColumnSet inked[cell_count], marked[cell_count];

  // What a look tells where every colour it draws beside the ink is
  // weighed; otherwise each pixel, into these.
  const CellLook* looks[cell_count] = {};
  bool plain[cell_count] = {}, any_rare[cell_count] = {};
  std::uint16_t marks[cell_count][grid_size + 1], rare[cell_count][grid_size + 1];
  // How many pixels beside the ink make a mark: one on a ground that shows
  // nothing far from the ink, a few where a texture's stray pixels may
  // stand among the glyphs.
  int least_marked = 1;
};

// What the cells draw beside the ink, but the ground and its texture.
// `pixels` gives the cells' pixels where the looks do not tell them.
void find_drawn(const DigitLooks& looks, Colour ink,
                const std::function<const CellPixels&()>& pixels, Drawn& drawn);
