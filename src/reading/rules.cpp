#include "reading/rules.h"

#include <algorithm>
#include <bitset>

namespace {

// What the screen draws beside its numbers is told by what more than half
// of the cells with no glyph in a column show there alike, three at least;
// numbers start or end alike where more than half of those whose start or
// end is told do, three at least; and a screen pads its numbers with zeros
// where three show them.
constexpr int least_alike = 3, least_padded = 3;

// What a column of a cell shows: its ink and its marks.
std::uint32_t shown(const CellLook& l, const Drawn& d, int i, int c) {
  return std::uint32_t{l.ink[c]} | std::uint32_t{d.marks_at(i, c)} << 16;
}

// Calls f with each column of a set, in order.
template <typename F>
void each_column(const ColumnSet& set, F f) {
  for (std::uint64_t w = set.low; w; w &= w - 1) f(__builtin_ctzll(w));
  for (std::uint64_t w = set.high; w; w &= w - 1) f(64 + __builtin_ctzll(w));
}

}  // namespace

// Numbers of one length, as the lone zeros of a screen, stand alike at both
// ends, and tell no more than one number would: the others' ends tell the
// lengths apart.
bool stand_alike(const int* at, const int* other, int n, int& value) {
  std::pair<int, int> by[cell_count];  // (where, other end), sorted
  for (int k = 0; k < n; ++k) by[k] = {at[k], other[k]};
  std::sort(by, by + n);
  for (int k = 0; k < n;) {
    int alike = 0, lengths = 0;
    const int here = by[k].first;
    for (; k < n && by[k].first == here; ++k, ++alike)
      lengths += alike == 0 || by[k].second != by[k - 1].second ? 1 : 0;
    if (lengths >= least_alike && 2 * alike > n) return value = here, true;
  }
  return false;
}

namespace {

bool in_step(const Pitches& p, int i) {
  return !(p.out_of_step() >> i & 1);
}

}  // namespace

Numbers::Numbers(const DigitLooks& l, const Pitches& p, const ScreenFont& f, const Drawn& d)
    : looks(l), pitches(p), font(f), drawn(d) {
  padded = padded_numbers(looks);
  // Only a column where some cell shows something beside its glyphs can
  // tell the layout; in each, every cell with no glyph there has a say.
  ColumnSet showing;
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* look = looks[static_cast<std::size_t>(i)];
    if (!look) continue;
    font.extents(*look, extents[i]);
    ColumnSet glyphs;
    for (int k = 0; k < look->count; ++k)
      glyphs = glyphs | ColumnSet::span(extents[i][k].from, extents[i][k].to);
    open[i] = ColumnSet::span(0, look->w) & ~glyphs;
    showing = showing | (open[i] & (drawn.inked[i] | drawn.marked[i]));
  }
  each_column(showing, [&](int c) {
    std::uint32_t values[cell_count];
    int n = 0;
    for (int i = 0; i < cell_count; ++i)
      if (looks[static_cast<std::size_t>(i)] && open[i].has(c))
        values[n++] = shown(*looks[static_cast<std::size_t>(i)], drawn, i, c);
    for (int a = 0; a < n; ++a) {
      if (values[a] == 0) continue;
      const int alike = static_cast<int>(std::count(values, values + n, values[a]));
      if (alike >= least_alike && 2 * alike > n) {
        layout_told.set(c), layout[c] = values[a];
        break;
      }
    }
  });
  if (!pitches.told()) return;
  // Each number's start and end where the font tells them, beside the
  // telling column at its other end.
  int starts[cell_count], lasts[cell_count], ends[cell_count], firsts[cell_count];
  int n_starts = 0, n_ends = 0;
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* look = looks[static_cast<std::size_t>(i)];
    if (!look || !in_step(pitches, i)) continue;
    const Match &first = look->matches[0], &last = look->matches[look->count - 1];
    if (font.before_told(first.digit)) {
      starts[n_starts] = first.column - font.before(first.digit);
      lasts[n_starts++] = last.column;
    }
    if (font.after_told(last.digit)) {
      ends[n_ends] = last.column + font.after(last.digit);
      firsts[n_ends++] = first.column;
    }
  }
  starts_alike = stand_alike(starts, lasts, n_starts, start);
  ends_alike = stand_alike(ends, firsts, n_ends, end);
}

Doubt unexplained(const Numbers& s, int i) {
  const CellLook& l = *s.looks[static_cast<std::size_t>(i)];
  const Extents& e = s.extents[i];
  // Anything else drawn counts on or near the number, a few pixels at least.
  const int from = e[0].from - widest_glyph, to = e[l.count - 1].to + widest_glyph;
  int marked = 0, rare = 0;
  bool ink = false;
  each_column(s.open[i] & (s.drawn.inked[i] | s.drawn.marked[i]), [&](int c) {
    if (s.layout_told.has(c) && s.layout[c] == shown(l, s.drawn, i, c)) return;
    ink = ink || l.ink[c];
    if (c < from || c >= to) return;
    marked += static_cast<int>(std::bitset<16>(s.drawn.marks_at(i, c)).count());
    rare += static_cast<int>(std::bitset<16>(s.drawn.rare_at(i, c)).count());
  });
  if (ink) return Doubt::ink;
  const int least = s.drawn.least_marked;
  return rare >= least ? Doubt::colour : marked >= least ? Doubt::mark : Doubt::none;
}

Doubt misdrawn(const Numbers& s, int i) {
  if (!s.font.shapes_told()) return Doubt::none;
  const CellLook& l = *s.looks[static_cast<std::size_t>(i)];
  Doubt why = Doubt::none;
  for (int k = 0; k < l.count && why != Doubt::glyph; ++k) {
    const Shape shape = s.font.shape(i, k);
    if (shape == Shape::differs) why = Doubt::glyph;
    if (shape == Shape::cut) why = Doubt::cut;
  }
  return why;
}

Doubt out_of_step(const Numbers& s, int i) {
  if (!s.pitches.told()) return Doubt::none;
  const CellLook& l = *s.looks[static_cast<std::size_t>(i)];
  const bool contradicted = !in_step(s.pitches, i);
  if (!contradicted) return Doubt::none;
  for (int k = 0; k + 1 < l.count; ++k) {
    const int apart = l.matches[k + 1].column - l.matches[k].column;
    int pitch;
    if (s.pitches.pitch(l.matches[k].digit, l.matches[k + 1].digit, pitch) && apart != pitch)
      return apart < pitch ? Doubt::too_close : Doubt::too_far;
  }
  return Doubt::spacing;
}

Doubt out_of_line(const Numbers& s, int i) {
  if (!in_step(s.pitches, i)) return Doubt::none;
  const CellLook& l = *s.looks[static_cast<std::size_t>(i)];
  const Match &first = l.matches[0], &last = l.matches[l.count - 1];
  const ScreenFont& f = s.font;
  // Where a number's first or last part is told, it starts or ends where
  // the others do; where only its bounds are, somewhere the others' may,
  // as far as the told parts may be off.
  if (s.starts_alike) {
    const int d = first.digit;
    if (f.before_told(d) ? first.column - f.before(d) != s.start
                         : first.column - f.before_least(d) < s.start - f.splits_above() ||
                               first.column - f.before_most(d) > s.start + f.splits_below())
      return Doubt::moved;
  }
  if (s.ends_alike) {
    const int d = last.digit;
    if (f.after_told(d) ? last.column + f.after(d) != s.end
                        : last.column + f.after_most(d) < s.end - f.splits_above() ||
                              last.column + f.after_least(d) > s.end + f.splits_below())
      return Doubt::moved;
  }
  return Doubt::none;
}

namespace {

bool padded(const CellLook& l) {
  return l.count > 1 && l.matches[0].digit == 0;
}

}  // namespace

int padded_numbers(const DigitLooks& looks) {
  return static_cast<int>(
      std::count_if(looks.begin(), looks.end(), [](const CellLook* l) { return l && padded(*l); }));
}

bool pads_alone(const CellLook& l, int padded_count) {
  return padded(l) && padded_count < least_padded;
}

Doubt padded_alone(const Numbers& s, int i) {
  return pads_alone(*s.looks[static_cast<std::size_t>(i)], s.padded) ? Doubt::zero : Doubt::none;
}
