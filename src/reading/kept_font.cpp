#include "reading/kept_font.h"

#include <algorithm>
#include <iterator>

#include "reading/pitches.h"
#include "reading/rules.h"

namespace {

bool same(const FontGlyph& a, const FontGlyph& b) {
  const int width = a.before + a.after;
  return a.before == b.before && a.after == b.after && std::equal(a.ink, a.ink + width, b.ink) &&
         std::equal(a.marks, a.marks + width, b.marks);
}

// Whether the cell shows its number in the glyphs, each where the last one
// ends, and nothing else: each glyph's columns compared, 16 rows at a time,
// and the rest of the cell by its columns' bits.
bool drawn_in(const CellLook& l, const Drawn& drawn, int i, const FontGlyph (&glyphs)[10]) {
  // The glyphs keep where they draw beside the ink, not in which colours:
  // one that no more than two cells show is weighed as a whole.
  if (drawn.any_rare[i]) return false;
  int from = 0, to = 0;  // the number's columns
  for (int k = 0; k < l.count; ++k) {
    const Match& m = l.matches[k];
    const FontGlyph& g = glyphs[m.digit];
    if (!g.told) return false;
    const int start = m.column - g.before, end = m.column + g.after;
    if (start < 0 || end > l.w || (k > 0 && start != to)) return false;
    if (k == 0) from = start;
    to = end;
    for (int j = 0, c = start; c < end; ++c, ++j)
      if (l.ink[c] != g.ink[j] || drawn.marks_at(i, c) != g.marks[j]) return false;
  }
  return ((drawn.inked[i] | drawn.marked[i]) & ~ColumnSet::span(from, to)).none();
}

}  // namespace

void KeptFont::keep(const FontGlyph (&glyphs)[10]) {
  for (int d = 0; d < 10; ++d) {
    if (glyphs[d].told && glyphs_[d].told && !same(glyphs[d], glyphs_[d])) {
      std::fill(std::begin(glyphs_), std::end(glyphs_), FontGlyph{});
      break;
    }
  }
  for (int d = 0; d < 10; ++d)
    if (glyphs[d].told) glyphs_[d] = glyphs[d];
}

namespace {

// What the weighing holds of a part of a digit that the main group does not
// tell: the bounds its own group's splits leave, or the rules'.
struct Bounds {
  int least, most;
};

Bounds before_bounds(const KeptParts& p, int d) {
  const int b = Pitches::before_node(d);
  Bounds bounds{0, widest_glyph - 1};
  int low, high;
  if (split_range(p.root, p.x, p.root[b], low, high))
    bounds = {std::max(bounds.least, low - p.x[b]), std::min(bounds.most, high - p.x[b])};
  return bounds;
}

Bounds after_bounds(const KeptParts& p, int d) {
  const int a = Pitches::after_node(d);
  Bounds bounds{advance_of(d), widest_extent};
  int low, high;
  if (split_range(p.root, p.x, p.root[a], low, high))
    bounds = {std::max(bounds.least, p.x[a] - high), std::min(bounds.most, p.x[a] - low)};
  return bounds;
}

}  // namespace

bool KeptFont::draws_cleanly(const DigitLooks& looks, const Drawn& drawn) const {
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (l && !drawn_in(*l, drawn, i, glyphs_)) return false;
  }
  const int padded = padded_numbers(looks);
  for (const CellLook* l : looks)
    if (l && pads_alone(*l, padded)) return false;
  // The parts the screen alone ties, its pairs all keeping, being the
  // font's; and where its numbers start and end, as out_of_line weighs
  // them, counted from the main group's parts without a split.
  const KeptParts parts(looks);
  if (!parts.told) return true;  // nor then is its line weighed
  int low, high;
  if (!split_range(parts.root, parts.x, parts.main, low, high)) return false;
  int starts[cell_count], lasts[cell_count], ends[cell_count], firsts[cell_count];
  int n_starts = 0, n_ends = 0;
  for (const CellLook* l : looks) {
    if (!l) continue;
    const Match &first = l->matches[0], &last = l->matches[l->count - 1];
    const int b = Pitches::before_node(first.digit), a = Pitches::after_node(last.digit);
    if (parts.root[b] == parts.main) {
      starts[n_starts] = first.column + parts.x[b];
      lasts[n_starts++] = last.column;
    }
    if (parts.root[a] == parts.main) {
      ends[n_ends] = last.column + parts.x[a];
      firsts[n_ends++] = first.column;
    }
  }
  int start = 0, end = 0;
  const bool starts_alike = stand_alike(starts, lasts, n_starts, start),
             ends_alike = stand_alike(ends, firsts, n_ends, end);
  for (const CellLook* l : looks) {
    if (!l) continue;
    const Match &first = l->matches[0], &last = l->matches[l->count - 1];
    const int b = Pitches::before_node(first.digit), a = Pitches::after_node(last.digit);
    if (starts_alike) {
      if (parts.root[b] == parts.main) {
        if (first.column + parts.x[b] != start) return false;
      } else {
        const Bounds bounds = before_bounds(parts, first.digit);
        if (first.column - bounds.least < start - high || first.column - bounds.most > start - low)
          return false;
      }
    }
    if (ends_alike) {
      if (parts.root[a] == parts.main) {
        if (last.column + parts.x[a] != end) return false;
      } else {
        const Bounds bounds = after_bounds(parts, last.digit);
        if (last.column + bounds.most < end - high || last.column + bounds.least > end - low)
          return false;
      }
    }
  }
  return true;
}
