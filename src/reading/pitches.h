// How far apart the screen sets its digits, learned from the pairs its cells
// show. Two digits side by side stand as far apart as the rest of the first
// glyph, its spacing included, and the start of the second before its
// telling column: a pitch that is the sum of a part of each.
//
// An example. Say the screen's font draws a 1 as its telling column and one
// blank column, and a 4 as a blank column, its telling column and two more.
// From its telling column on, spacing included, the 1 takes 2 columns
// (after(1) = 2) and none before it (before(1) = 0); the 4 takes 1 before
// and 3 from it on. Telling columns then stand after(a) + before(b) apart:
// "14" shows them 2 + 1 = 3 apart, "41" 3 + 0 = 3, "11" 2, "44" 4. Each
// pair shown is an equation between two parts, and the pairs of a screen
// tie its parts into groups: where "14", "41" and "11" are shown, after(1),
// before(4), after(4) and before(1) are one group, each part at a known
// distance from the others, and a "44" at any pitch but 4 breaks a loop of
// them. One number stays open within a group: a blank column at a glyph's
// end could as well be the next one's start, as after(a) + k and before(b)
// - k solve every equation alike; the font (font.h) settles it.
// Pairs are tied the most shown first, and the cells whose pairs break the
// loops of the others are the ones that, left out, mend the most loops.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/look.h"

// The cells of a screen as the bits of a word, bit i for cell i.
using CellSet = std::uint32_t;

class Pitches {
 public:
  // From the pairs of every cell but those left out, whose looks the
  // shapes doubt already.
  explicit Pitches(const DigitLooks& looks, CellSet left_out = 0);

  // Whether the screen sets its digits by one font: enough of the pairs
  // shown close a loop of the others, and most of those agree. A font that
  // draws each glyph anew tells nothing by its pitches.
  bool told() const { return told_; }
  // The cells whose pairs the others contradict, and those left out.
  CellSet out_of_step() const { return out_of_step_; }

  // Digit d's after part and before part, as nodes of the parts' groups.
  static int after_node(int d) { return d; }
  static int before_node(int d) { return 10 + d; }
  static constexpr int nodes = 20;
  // The group a part is in, and where it stands in it: x(after a) - x(before
  // b) is the pitch of a then b.
  int group(int node) const { return root_[node]; }
  int at(int node) const { return x_[node]; }
  // The group that the most pairs tie.
  int main_group() const { return main_; }
  // The splits of a group's parts (font.h) that keep every glyph from
  // starting after its telling column and spanning less than its advance:
  // after(d) = at(after d) - split, before(d) = split - at(before d). None
  // where a mark has bent the pitches out of any font.
  bool splits(int group, int& low, int& high) const;
  // Whether the main group's parts fit a font at all.
  bool fits_a_font() const {
    int low, high;
    return main_ < 0 || splits(main_, low, high);
  }
  // How far b's telling column stands after a's, where one group holds
  // both parts.
  bool pitch(int a, int b, int& columns) const;

 private:
  struct Shown {
    int a, b, pitch;
    CellSet cells;
  };
  struct Fit;
  Fit fit(CellSet left_out) const;

  std::vector<Shown> shown_;
  bool told_ = false;
  CellSet out_of_step_ = 0;
  int root_[nodes] = {}, x_[nodes] = {};
  int main_ = -1;
};

int cells_in(CellSet s);

// The parts of a screen whose pairs all keep, tied as Pitches ties them
// without the votes a screen of broken loops needs: its groups, whether
// they tell its font, and the main one, chosen as Pitches chooses it.
struct KeptParts {
  explicit KeptParts(const DigitLooks& looks);
  bool told = false;
  int main = -1;
  int root[Pitches::nodes], x[Pitches::nodes];
};

// The splits of a group's parts, its parts at `x` in groups of `root`:
// Pitches::splits.
bool split_range(const int* root, const int* x, int group, int& low, int& high);
