#include "reading/ground.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A colour that no more than this many cells show is laid over them; one
// that more show far from the ink is the ground's texture. Among its stray
// pixels, a mark takes a few.
constexpr int rare = 2, least_texture = rare + 1, least_marked_on_texture = 3;

// The columns further than a glyph reaches from every ink column, and from
// the cell's edges, beyond which a glyph the edge cuts may be told: the ink
// columns spread by widest_glyph - 1 either way, in four steps.
ColumnSet far_from_ink(const CellLook& l, const ColumnSet& inked) {
  static_assert(widest_glyph - 1 == 1 + 2 + 4 + 4, "spread in steps of 1, 2, 4 and 4");
  ColumnSet near = inked;
  for (const int by : {1, 2, 4, 4}) near = near | near.shifted(by) | near.shifted(-by);
  return ~near & ColumnSet::span(widest_glyph - 1, l.w - widest_glyph + 1);
}

// A few colours, and how many cells show each.
struct Tally {
  static constexpr int room = cell_count * (few_colours + 2);
  std::pair<Colour, int> of[room];
  int n = 0, spare = 0;
  int& operator[](Colour c) {
    for (int k = 0; k < n; ++k)
      if (of[k].first == c) return of[k].second;
    if (n == room) return spare;  // more colours than a screen's: none of them tells
    of[n] = {c, 0};
    return of[n++].second;
  }
  int count(Colour c) const {
    for (int k = 0; k < n; ++k)
      if (of[k].first == c) return of[k].second;
    return 0;
  }
};

// The colours a cell shows beside its ink and its ground.
template <typename F>
void each_other(const CellLook& l, Colour ink, F&& f) {
  for (std::size_t k = 0; k < l.colours.size; ++k) {
    const Colour c = l.colours.counts[k].first;
    if (c != ink && c != l.ground) f(c);
  }
}

}  // namespace

void find_drawn(const DigitLooks& looks, Colour ink,
                const std::function<const CellPixels&()>& pixels, Drawn& drawn) {
  Tally cells_with;
  bool far_drawn = false;
  ColumnSet far[cell_count];
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l) continue;
    if (l->colours.few) each_other(*l, ink, [&](Colour c) { ++cells_with[c]; });
    const LookColumns columns(*l);
    drawn.inked[i] = columns.inked;
    drawn.marked[i] = columns.beside;
    // Only a cell that draws beside its ink can draw far from it.
    if (columns.beside.none()) continue;
    far[i] = far_from_ink(*l, columns.inked);
    far_drawn = far_drawn || !(far[i] & columns.beside).none();
  }
  // The colours that stand far from the ink, by the cells they do so in.
  Tally far_off;
  std::vector<Colour> seen;
  for (int i = 0; i < cell_count && far_drawn; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l) continue;
    const CellColours& cell = pixels()[static_cast<std::size_t>(i)].at;
    seen.clear();
    for (int r = 0; r < glyph_rows; ++r)
      for (int c = 0; c < l->w; ++c) {
        const Colour p = cell[r][c];
        if (far[i].has(c) && p != ink && p != l->ground && p != no_colour) seen.push_back(p);
      }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const Colour p : seen) ++far_off[p];
  }
  const auto texture = [&](Colour c) { return far_off.count(c) >= least_texture; };
  drawn.least_marked = far_drawn ? least_marked_on_texture : 1;
  const auto is_rare = [&](Colour c) { return cells_with.count(c) <= rare; };
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l) continue;
    std::uint16_t *marks = drawn.marks[i], *rare_marks = drawn.rare[i];
    drawn.looks[i] = l;
    drawn.any_rare[i] = false;
    // Where the look tells every colour, and none is the texture's or a
    // rare one, what it draws beside the ink is weighed as it stands;
    // otherwise pixel by pixel.
    bool plain = l->colours.few && l->ground != no_colour;
    if (plain) each_other(*l, ink, [&](Colour c) { plain = plain && !texture(c) && !is_rare(c); });
    drawn.plain[i] = plain;
    if (!plain) {
      drawn.marked[i] = {};
      const CellColours& cell = pixels()[static_cast<std::size_t>(i)].at;
      for (int c = 0; c < l->w; ++c) {
        unsigned rows = 0, rare_rows = 0;
        for (int r = 0; r < glyph_rows; ++r) {
          const Colour p = cell[r][c];
          if (p == ink || p == l->ground || p == no_colour || texture(p)) continue;
          rows |= 1u << r;
          if (is_rare(p)) rare_rows |= 1u << r;
        }
        marks[c] = static_cast<std::uint16_t>(rows);
        rare_marks[c] = static_cast<std::uint16_t>(rare_rows);
        drawn.any_rare[i] = drawn.any_rare[i] || rare_rows;
        if (rows) drawn.marked[i].set(c);
      }
    }
  }
}
