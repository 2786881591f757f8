// The game's font as one screen draws it: where each digit's glyph begins
// and ends around its telling column, and how it looks, learned from the
// digits the screen's cells show, never from a font of ours.
//
// The pitches (pitches.h) tie the digits' parts up to one number, the split:
// how many of the columns between two telling columns are the first glyph's
// and how many the second's. A glyph spans at least the columns its advance
// passes over and never starts after its telling column, which bounds the
// split; a number's glyphs lie within their cell, which may bound it more.
// Of what is left, the split that explains the screen best is the screen's.
//
// With the parts, each occurrence of a digit is cut from its cell, and the
// occurrences are grouped by what they show: the ink, and what else the
// font draws (ground.h). On a screen that draws one glyph for each digit,
// they all agree; the group that the most cells show is the digit's glyph,
// and an occurrence outside it is drawn otherwise. A digit shown alone, or
// with its parts untold, is not judged by its shape.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/look.h"
#include "reading/ground.h"
#include "reading/pitches.h"

// Where a glyph of a number stands in its cell: its first column and the
// column after its last, spacing included. Where the screen does not tell
// a part, as far as a glyph may reach, up to its neighbour's.
struct Extent {
  int from, to;
};
using Extents = Extent[grid_size];

// How an occurrence of a digit compares with the digit's other occurrences.
enum class Shape : std::uint8_t { untold, agrees, differs, cut };

// The columns a glyph of a digit may take, spacing included.
constexpr int widest_extent = widest_glyph + widest_spacing;

// A digit's glyph as the screen draws it, where its occurrences agree: its
// columns from `before` left of the telling column, the ink and the marks of
// each (ground.h), as most of them show them.
struct FontGlyph {
  bool told = false;
  int before = 0, after = 0;
  std::uint16_t ink[widest_extent] = {}, marks[widest_extent] = {};
};

class ScreenFont {
 public:
  // The font for one split of the pitches' main group.
  ScreenFont(const Pitches& pitches, const DigitLooks& looks, const Drawn& drawn, int split);

  // The splits the parts' own bounds, and then the cells' edges, leave: the
  // likeliest first.
  static std::vector<int> splits(const Pitches& pitches, const DigitLooks& looks);

  // Digit d's columns before its telling column, and from it on with the
  // spacing after it, where the screen tells them.
  bool before_told(int d) const { return before_told_[d]; }
  bool after_told(int d) const { return after_told_[d]; }
  int before(int d) const { return before_[d]; }
  int after(int d) const { return after_[d]; }
  // Where it does not, the fewest and the most they may be: what the
  // pitches of their own group of parts allow, or the rules alone.
  int before_least(int d) const { return before_least_[d]; }
  int before_most(int d) const { return before_most_[d]; }
  int after_least(int d) const { return after_least_[d]; }
  int after_most(int d) const { return after_most_[d]; }

  // How far the told parts may be off, as the splits the parts' bounds
  // leave allow: a told before part may be `splits_above` more, or
  // `splits_below` fewer, and a told after part as many fewer or more.
  int splits_above() const { return splits_above_; }
  int splits_below() const { return splits_below_; }

  // Each glyph's extent in a cell.
  void extents(const CellLook& l, Extents& e) const;
  // How the k-th digit of cell i compares with the screen's others.
  Shape shape(int i, int k) const;
  // Whether most occurrences of the digits shown more than once agree: a
  // font that draws each glyph anew tells nothing by its shapes.
  bool shapes_told() const { return shapes_told_; }
  // The glyph of digit d, told where its parts are and its occurrences agree.
  const FontGlyph& glyph(int d) const { return glyphs_[d]; }
  // How many occurrences share their digit's ink, of how many of digits
  // shown more than once: the more, the better the parts cut the glyphs.
  int agreeing() const { return agreeing_; }
  int repeated() const { return repeated_; }

 private:
  struct Digit;
  void learn_glyphs(const DigitLooks& looks, const Drawn& drawn);
  void learn_glyph(int d, const DigitLooks& looks, const Drawn& drawn, Digit& digit);

  bool before_told_[10] = {}, after_told_[10] = {};
  int before_[10] = {}, after_[10] = {};
  int before_least_[10], before_most_[10], after_least_[10], after_most_[10];
  int splits_above_ = 0, splits_below_ = 0;
  bool shapes_told_ = false;
  int agreeing_ = 0, repeated_ = 0;
  FontGlyph glyphs_[10];
  // Each occurrence's shape, cell after cell, from first_[i] on.
  std::vector<Shape> shapes_;
  int first_[cell_count] = {};
};
