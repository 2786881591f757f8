// The rules a cell's number is weighed by, each a deviation from what the
// screen itself shows: its font (font.h), its pitches (pitches.h), what it
// draws beside the ink (ground.h), and how its numbers stand. Each rule
// gives its reason, or Doubt::none where the cell keeps to it; a cell keeps
// the first it breaks, in this order:
//
//   rule          reasons             a cell is doubted where
//   unexplained   ink, mark, colour   ink, or least_marked pixels weighed beside it,
//                                     stand where no glyph reaches: a told part's
//                                     extent, or as far as a glyph may draw
//   out_of_step   too_close, too_far, its pairs break the loops that the other cells'
//                 spacing             pairs close
//   misdrawn      glyph, cut          an occurrence's ink is not its digit's glyph,
//                                     the drawing most cells show, or least_marked
//                                     of its other pixels differ from what most
//                                     occurrences show; a second drawing that
//                                     least_other_way cells show doubts them all;
//                                     the edge cuts what least_showing others draw
//   out_of_line   moved               the numbers start, or end, alike, least_alike
//                                     of them of as many lengths, and this one not
//   padded_alone  zero                a 0 stands before its digits, and fewer than
//                                     least_padded numbers show one
//
// The bounds of evidence: pitches.h tells when the pitches are told
// (least_loops, least_kept, one_mark), font.h the shapes, ground.h the
// texture (least_texture) and what is rare (rare).
#pragma once

#include "picture/look.h"
#include "picture/screen_reading.h"
#include "reading/font.h"
#include "reading/ground.h"
#include "reading/pitches.h"

// What the screen shows of all its numbers at once, for the rules.
struct Numbers {
  const DigitLooks& looks;
  const Pitches& pitches;
  const ScreenFont& font;
  const Drawn& drawn;
  Extents extents[cell_count];
  // Each cell's columns that no glyph covers.
  ColumnSet open[cell_count];
  // What the screen draws beside its numbers in each column of its cells,
  // in the columns that tell it.
  ColumnSet layout_told;
  std::uint32_t layout[grid_size];
  // Where the numbers start and end alike, where they do.
  bool starts_alike = false, ends_alike = false;
  int start = 0, end = 0;
  int padded = 0;  // numbers with a 0 before their other digits

  Numbers(const DigitLooks& looks, const Pitches& pitches, const ScreenFont& font,
          const Drawn& drawn);
};

// Ink, or a mark in the font's colours, that no glyph and nothing the
// screen draws beside its numbers accounts for.
Doubt unexplained(const Numbers& s, int i);
// A digit drawn otherwise than the screen's other occurrences of it, or
// cut by the cell's edge where they draw.
Doubt misdrawn(const Numbers& s, int i);
// Two digits further apart, or closer, than the other cells' pitches.
Doubt out_of_step(const Numbers& s, int i);
// A number that starts, or ends, elsewhere than the screen's numbers do
// alike.
Doubt out_of_line(const Numbers& s, int i);
// A 0 before a number's other digits, where fewer than three numbers show
// one.
Doubt padded_alone(const Numbers& s, int i);

// Where most of n numbers stand alike (at[k], the others' ends being
// other[k]), at least least_alike of them and of as many lengths; false
// where they do not.
bool stand_alike(const int* at, const int* other, int n, int& value);
// How many numbers show a 0 before their other digits, and whether a
// cell's is such a number where too few do.
int padded_numbers(const DigitLooks& looks);
bool pads_alone(const CellLook& l, int padded);
