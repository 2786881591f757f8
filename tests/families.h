// Clean statistics screens in twelve families of fonts, grounds and layouts:
// screens a game could draw, with nothing over their numbers, each of which
// must be read exactly and without a word. The fonts vary in every way the
// templates allow, since the game's real font is not known:
//
//   - a glyph is its telling column and the columns its advance passes over
//     (anything there, the 1's next column blank), with up to `left`
//     columns before it and `tail` after it that match no template, then a
//     gap of blank columns;
//   - ink in every column of a glyph, or in the telling column alone; other
//     pixels of a glyph, beside its ink, in up to three shade colours;
//   - one glyph per digit on a screen, or each occurrence drawn afresh;
//   - numbers from the cell's first column, ending at its last, or anywhere
//     in it; or every number padded with zeros to one count of digits;
//   - a plain ground, or one speckled in every cell with scattered pixels of
//     up to three colours other than the ink.
#pragma once

#include <cstdint>
#include <string>

#include "fonts.h"

enum class Busy { blank, template_columns, ink, full };  // what an advance passes over
enum class Layout { left, right, anywhere };

struct Family {
  const char* name;
  int left = 0;  // columns before the telling column, at most
  Busy busy = Busy::blank;
  int tail = 0;                   // columns after the advance, at most
  int gap_low = 1, gap_high = 1;  // blank columns after each glyph
  int shades = 0;                 // shade colours beside each glyph's ink
  int speckle = 0;                // the ground's scattered pixels, per thousand
  Layout layout = Layout::left;
  bool anew = false;     // each occurrence of a digit drawn afresh
  bool padded = false;   // numbers padded with zeros
  bool widest = false;   // every glyph's tail as long as the family allows
  bool bearing = false;  // blank columns before every glyph, not ink
};

extern const Family families[];
extern const int family_count;

// A clean screen of the family from the seed, with its font (each glyph the
// font's, but in a family drawn anew, where the font is the first drawn);
// the same seed gives the same screen.
DrawnScreen family_screen(const Family& family, std::uint32_t seed);
