// The game's font as one screen draws it, learned from the digits its cells
// show: where each digit's glyph begins and ends around the column that
// tells it, how its columns look, and so how far the next digit stands. A
// glyph or a pitch is known only where the screen's own occurrences agree
// on it; a font that draws each glyph differently tells nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/cells.h"
#include "picture/digits.h"

struct CellLook;

// A digit's glyph as the screen draws it: its columns from `before` columns
// left of the telling column to `after` columns on (the telling column
// among them), each column's rows of ink and of what is drawn, as the
// occurrences that agree show them.
constexpr int widest_strip = 3 * widest_digit;
struct LearnedGlyph {
  int before = 0, after = 0;
  std::uint16_t ink[widest_strip] = {}, drawn[widest_strip] = {};
  bool seen[widest_strip] = {};        // some occurrence shows the column inside its cell
  bool drawn_told[widest_strip] = {};  // and one on a ground that can be told
};

class ScreenFont {
 public:
  // What the screen's numbers show, counted, to learn from.
  struct Counts;

  ScreenFont() = default;
  // From the looks of the cells that show digits: looks[i] where not null.
  explicit ScreenFont(const CellLook* const (&looks)[cell_count]);

  // The columns of digit d's glyph before its telling column, and from it
  // on with the spacing after it, where the screen tells them.
  bool before_known(int d) const { return before_told_[d]; }
  bool after_known(int d) const { return after_told_[d]; }
  int before(int d) const { return before_[d]; }
  int after(int d) const { return after_[d]; }
  // Where the pitches do not tell a digit's columns: as far as its glyph
  // draws before its telling column when it starts a number, and from it on
  // when it ends one, as most of those show it, two at least; -1 where
  // none does.
  int reach_before(int d) const { return reach_before_[d]; }
  int reach_after(int d) const { return reach_after_[d]; }
  // How far digit b's telling column stands after digit a's; false where
  // the screen does not tell.
  bool pitch(int a, int b, int& columns) const;
  // The glyph of digit d, or nullptr where its occurrences do not agree.
  const LearnedGlyph* glyph(int d) const { return known_[d] ? &glyphs_[d] : nullptr; }
  // Whether the font draws its ink in the telling columns alone, as every
  // glyph the screen tells does, three at least: then ink anywhere else is
  // no digit's.
  bool ink_in_telling_columns() const { return ink_telling_; }

  // Whether an occurrence of digit d, its telling column at `column` of the
  // cell's look, is drawn as the screen draws d: false where a column it
  // shows differs, where the cell's edge cuts what the glyph draws, or
  // where the screen draws d two ways.
  bool drawn_as_glyph(const CellLook& look, int d, int column) const;

 private:
  static constexpr int widest_pitch = 2 * widest_digit;
  // The digits' parts as the pitches tell them, each part's columns up to
  // one number shared by all (k): after(a) = x[a] + k, before(b) = -x[10 +
  // b] - k; and the numbers worth trying, the likeliest first.
  struct Fit {
    bool in[20] = {};
    int x[20] = {};
    std::vector<int> ks;
  };
  static bool fit_parts(const Counts& n, Fit& fit);
  // The glyphs of the digits whose parts are told; the occurrences that
  // agree with their digit's glyph. Of the inner occurrences (neither a
  // number's first digit nor its last) of the digits shown twice or more
  // whose parts the pitches tell, how many, and how many agree.
  int learn_glyphs(const CellLook* const (&looks)[cell_count], int& inner, int& inner_agreeing);

  // Each digit's columns before its telling column and from it on, where
  // the pitches of the screen's digits tell them.
  bool before_told_[10] = {}, after_told_[10] = {};
  int before_[10] = {}, after_[10] = {};
  int reach_before_[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int reach_after_[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool known_[10] = {}, two_ways_[10] = {}, ink_telling_ = false;
  int occurrences_ = 0;  // of the digits shown twice or more whose glyphs were looked for
  LearnedGlyph glyphs_[10];
};
