#include "look_reference.h"

#include <algorithm>
#include <iterator>

#include "picture/digits.h"

void reference_look(const CellColours& cell, int w, Colour ink, CellLook& e) {
  e.w = w;
  // The ground is what the top line shows where no column holds ink, as
  // the spacing between glyphs; where every column does, the top line's
  // most frequent other colour.
  bool inked[grid_size] = {};
  for (int r = 0; r < glyph_rows; ++r)
    for (int c = 0; c < e.w; ++c) inked[c] = inked[c] || cell[r][c] == ink;
  Census above, spacing;
  for (int c = 0; c < e.w; ++c) {
    const Colour top = cell[glyph_rows - 1][c];
    if (top == ink) continue;
    above.add(top);
    if (!inked[c]) spacing.add(top);
  }
  const Colour ground = spacing.size ? spacing.most() : above.most();
  // The ground and the ink are most of a cell's pixels: the rest alone go
  // through the census.
  int grounds = 0, inks = 0;
  for (int r = 0; r < glyph_rows; ++r) {
    const Colour* row = cell[r];
    int others = 0;
    // A loop the compiler takes in wide steps, then one over the few others.
    for (int c = 0; c < e.w; ++c) {
      const Colour p = row[c];
      const int is_ink = p == ink, is_ground = p == ground || p == no_colour;
      e.ink[c] = static_cast<std::uint16_t>(e.ink[c] | is_ink << r);
      e.drawn[c] = static_cast<std::uint16_t>(e.drawn[c] | (1 - is_ground) << r);
      grounds += p == ground;
      inks += is_ink;
      others += 1 - is_ink - is_ground;
    }
    for (int c = 0; others && c < e.w; ++c) {
      const Colour p = row[c];
      if (p == ink || p == ground || p == no_colour) continue;
      e.colours.add(p);
      --others;
    }
  }
  if (grounds && ground != no_colour) e.colours.put(ground, grounds);
  e.ground = grounds ? ground : no_colour;

  if (inks) e.colours.put(ink, inks);
  e.colours.few = e.colours.few && e.colours.size <= few_colours;
  int column[grid_size + 1];
  std::copy(std::begin(e.ink), std::end(e.ink), column);
  e.count = 0;
  e.reading = scan_columns(column, e.w, &e.count, nullptr, e.matches);
}
