#include "reading/font.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <utility>

namespace {

// How many splits are worth weighing at most: the likeliest first.
constexpr int most_splits = widest_glyph;
// A second drawing of a digit shown by this many cells is no stray mark;
// what a glyph draws where the cell's edge cuts an occurrence, this many
// others show.
constexpr int least_other_way = 2, least_showing = 2;

struct Range {
  int low = -(1 << 20), high = 1 << 20;
  bool empty() const { return low > high; }
};

Range parts_range(const Pitches& p, int group) {
  Range r;
  p.splits(group, r.low, r.high);
  return r;
}

// An occurrence's column outside its cell.
constexpr std::uint32_t outside = 0xffffffffu;

struct Occurrence {
  int cell, k, from;
  std::uint64_t key;
  bool cut;
};

}  // namespace

std::vector<int> ScreenFont::splits(const Pitches& p, const DigitLooks& looks) {
  if (!p.told() || p.main_group() < 0) return {0};
  Range parts = parts_range(p, p.main_group());
  if (parts.empty()) return {parts.low};
  if (parts.low < -(1 << 19)) parts.low = parts.high - (widest_glyph - 1);
  if (parts.high > (1 << 19)) parts.high = parts.low + (widest_glyph - 1 + widest_spacing);
  // A number's first glyph starts inside its cell, and its last ends there.
  Range edges = parts;
  const int main = p.main_group();
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l || (p.out_of_step() >> i & 1)) continue;
    const Match &first = l->matches[0], &last = l->matches[l->count - 1];
    if (p.group(Pitches::before_node(first.digit)) == main)
      edges.high = std::min(edges.high, first.column + p.at(Pitches::before_node(first.digit)));
    if (p.group(Pitches::after_node(last.digit)) == main)
      edges.low = std::max(edges.low, p.at(Pitches::after_node(last.digit)) - (l->w - last.column));
  }
  std::vector<int> all;
  const Range& r = edges.empty() ? parts : edges;
  for (int k = r.high; k >= r.low && static_cast<int>(all.size()) < most_splits; --k)
    all.push_back(k);
  for (int k = parts.high; k >= parts.low && static_cast<int>(all.size()) < most_splits; --k)
    if (std::find(all.begin(), all.end(), k) == all.end()) all.push_back(k);
  return all;
}

ScreenFont::ScreenFont(const Pitches& p, const DigitLooks& looks, const Drawn& drawn, int split) {
  // Pitches that do not agree tell no parts.
  const int main = p.told() ? p.main_group() : -1;
  if (main >= 0) {
    const Range r = parts_range(p, main);
    splits_above_ = r.empty() ? 0 : std::max(0, r.high - split);
    splits_below_ = r.empty() ? 0 : std::max(0, split - r.low);
  }
  for (int d = 0; d < 10 && main >= 0; ++d) {
    if (p.group(Pitches::before_node(d)) == main) {
      before_[d] = split - p.at(Pitches::before_node(d));
      before_told_[d] = before_[d] >= 0;
    }
    if (p.group(Pitches::after_node(d)) == main) {
      after_[d] = p.at(Pitches::after_node(d)) - split;
      after_told_[d] = after_[d] >= advance_of(d);
    }
    // No glyph is wider than the widest: a pitch bent by a mark.
    if (before_told_[d] && after_told_[d] && before_[d] + after_[d] > widest_extent)
      before_told_[d] = after_told_[d] = false;
  }
  for (int d = 0; d < 10; ++d) {
    // The rules' bounds, narrowed by what the part's own group allows.
    before_least_[d] = 0, before_most_[d] = widest_glyph - 1;
    after_least_[d] = advance_of(d), after_most_[d] = widest_extent;
    const int b = Pitches::before_node(d), a = Pitches::after_node(d);
    if (before_told_[d]) {
      before_least_[d] = before_most_[d] = before_[d];
    } else if (p.told() && p.group(b) != main) {
      const Range r = parts_range(p, p.group(b));
      if (!r.empty()) {
        before_least_[d] = std::max(before_least_[d], r.low - p.at(b));
        before_most_[d] = std::min(before_most_[d], r.high - p.at(b));
      }
    }
    if (after_told_[d]) {
      after_least_[d] = after_most_[d] = after_[d];
    } else if (p.told() && p.group(a) != main) {
      const Range r = parts_range(p, p.group(a));
      if (!r.empty()) {
        after_least_[d] = std::max(after_least_[d], p.at(a) - r.high);
        after_most_[d] = std::min(after_most_[d], p.at(a) - r.low);
      }
    }
  }
  learn_glyphs(looks, drawn);
}

void ScreenFont::extents(const CellLook& l, Extents& e) const {
  for (int k = 0; k < l.count; ++k) {
    const Match& m = l.matches[k];
    const int d = m.digit;
    // Where a part is untold, as far as a glyph draws, up to where the
    // neighbour's told part ends.
    if (before_told_[d]) {
      e[k].from = m.column - before_[d];
    } else {
      e[k].from = m.column - before_most_[d];
      if (k > 0) e[k].from = std::max(e[k].from, e[k - 1].to);
    }
    if (after_told_[d]) {
      e[k].to = m.column + after_[d];
    } else {
      e[k].to = m.column + std::min(after_most_[d], widest_glyph - before_least_[d]);
      if (k + 1 < l.count) {
        const Match& n = l.matches[k + 1];
        e[k].to = std::min(e[k].to, before_told_[n.digit] ? n.column - before_[n.digit] : n.column);
      }
    }
  }
}

Shape ScreenFont::shape(int i, int k) const {
  const std::size_t at = static_cast<std::size_t>(first_[i] + k);
  return at < shapes_.size() ? shapes_[at] : Shape::untold;
}

namespace {

// What most of n masks hold in each row: where one value is most of them,
// it, as every row of it is most of theirs; otherwise row by row.
std::uint16_t majority(const std::uint16_t* masks, int n) {
  std::uint16_t candidate = 0;
  for (int k = 0, lead = 0; k < n; ++k) {  // a value that most hold, if one does
    if (lead == 0) candidate = masks[k];
    lead += masks[k] == candidate ? 1 : -1;
  }
  if (2 * static_cast<int>(std::count(masks, masks + n, candidate)) > n) return candidate;
  unsigned rows = 0;
  for (int r = 0; r < glyph_rows; ++r) {
    int set = 0;
    for (int k = 0; k < n; ++k) set += masks[k] >> r & 1;
    if (2 * set > n) rows |= 1u << r;
  }
  return static_cast<std::uint16_t>(rows);
}

int bits_in(unsigned v) {
  return static_cast<int>(std::bitset<16>(v).count());
}

}  // namespace

// The occurrences of one digit, their groups by ink, and what they draw.
struct ScreenFont::Digit {
  std::vector<Occurrence> found;
  std::vector<std::size_t> group;
  std::vector<CellSet> shown_in;
  std::vector<int> size;
  std::vector<std::uint16_t> column;  // one column of the best group's, occurrence by occurrence
};

void ScreenFont::learn_glyphs(const DigitLooks& looks, const Drawn& drawn) {
  int total = 0;
  for (int i = 0; i < cell_count; ++i) {
    first_[i] = total;
    if (looks[static_cast<std::size_t>(i)]) total += looks[static_cast<std::size_t>(i)]->count;
  }
  shapes_.assign(static_cast<std::size_t>(total), Shape::untold);
  repeated_ = agreeing_ = 0;
  Digit digit;
  for (int d = 0; d < 10; ++d)
    if (before_told_[d] && after_told_[d]) learn_glyph(d, looks, drawn, digit);
  // Three quarters of the occurrences of digits shown more than once
  // agreeing with their glyphs tell the font's shapes. (Pitches that are
  // told have shown more of them than any bound would ask.)
  shapes_told_ = 4 * agreeing_ >= 3 * repeated_;
}

void ScreenFont::learn_glyph(int d, const DigitLooks& looks, const Drawn& drawn, Digit& g) {
  const int width = before_[d] + after_[d];
  std::vector<Occurrence>& found = g.found;
  found.clear();
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l) continue;
    for (int k = 0; k < l->count; ++k) {
      if (l->matches[k].digit != d) continue;
      Occurrence o{i, k, l->matches[k].column - before_[d], 0xcbf29ce484222325u, false};
      for (int c = o.from; c < o.from + width; ++c) {
        const std::uint32_t v = c < 0 || c >= l->w ? outside : l->ink[c];
        o.cut = o.cut || v == outside;
        o.key = (o.key ^ v) * 0x100000001b3u;  // FNV-1a of the ink's columns
      }
      found.push_back(o);
    }
  }
  const auto inside = [&](const Occurrence& o, int j) {
    const int c = o.from + j;
    return c >= 0 && c < looks[static_cast<std::size_t>(o.cell)]->w;
  };
  const auto ink_at = [&](const Occurrence& o, int j) -> std::uint32_t {
    return inside(o, j) ? looks[static_cast<std::size_t>(o.cell)]->ink[o.from + j] : outside;
  };
  FontGlyph& glyph = glyphs_[d];
  if (found.size() == 1 && !found[0].cut) {
    // Shown once, a digit is weighed by nothing, but a screen that keeps its
    // font keeps its glyph as drawn.
    glyph = {true, before_[d], after_[d], {}, {}};
    for (int j = 0; j < width; ++j) {
      glyph.ink[j] = static_cast<std::uint16_t>(ink_at(found[0], j));
      glyph.marks[j] = drawn.marks_at(found[0].cell, found[0].from + j);
    }
  }
  if (found.size() < 2) return;
  const auto same_ink = [&](const Occurrence& x, const Occurrence& y, bool visible) {
    for (int j = 0; j < width; ++j) {
      const std::uint32_t a = ink_at(x, j), b = ink_at(y, j);
      if (a != b && !(visible && (a == outside || b == outside))) return false;
    }
    return true;
  };
  // Groups of the occurrences whose ink is the same, each known by its
  // first; those the cell's edge cuts join the group they agree with where
  // both show a column.
  std::stable_sort(found.begin(), found.end(), [](const Occurrence& x, const Occurrence& y) {
    return x.cut != y.cut ? !x.cut : x.key < y.key;
  });
  const std::size_t n = found.size();
  g.group.resize(n);
  g.shown_in.assign(n, 0);
  g.size.assign(n, 0);
  for (std::size_t a = 0; a < n; ++a) {
    std::size_t& in = g.group[a];
    in = a;
    if (!found[a].cut) {
      if (a > 0 && !found[a - 1].cut && found[a - 1].key == found[a].key &&
          same_ink(found[a], found[g.group[a - 1]], false))
        in = g.group[a - 1];
    } else {
      for (std::size_t k = 0; k < a; ++k)
        if (g.group[k] == k && same_ink(found[a], found[k], true) &&
            (in == a || g.size[k] > g.size[in]))
          in = k;
    }
    g.shown_in[in] |= CellSet{1} << found[a].cell;
    ++g.size[in];
  }
  // The glyph's ink: the group the most cells show. Where another is shown
  // by as many cells, or by two, the digit is drawn two ways, and nothing
  // tells which of them is laid over the screen.
  std::size_t best = n;
  int second = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (g.group[k] != k) continue;
    const int in = cells_in(g.shown_in[k]);
    if (best == n || in > cells_in(g.shown_in[best])) {
      if (best != n) second = std::max(second, cells_in(g.shown_in[best]));
      best = k;
    } else {
      second = std::max(second, in);
    }
  }
  const bool tied = second >= least_other_way || second == cells_in(g.shown_in[best]);
  // What else the glyph draws: in each of its columns, what most of the
  // occurrences with its ink show there.
  std::uint16_t marks[widest_extent] = {}, rare[widest_extent] = {};
  int showing[widest_extent] = {};  // the occurrences in their cells there
  // Mostly every occurrence with the glyph's ink draws the same beside it,
  // whole in its cell, and that is what the glyph draws.
  const auto beside = [&](const Occurrence& o, int j) {
    const int c = o.from + j;
    return std::uint32_t{drawn.marks_at(o.cell, c)} | std::uint32_t{drawn.rare_at(o.cell, c)} << 16;
  };
  bool alike = !tied;
  for (std::size_t a = 0; a < n && alike; ++a) {
    if (g.group[a] != best) continue;
    alike = !found[a].cut;
    for (int j = 0; j < width && alike && a != best; ++j)
      alike = beside(found[a], j) == beside(found[best], j);
  }
  for (int j = 0; j < width && alike; ++j) {
    marks[j] = drawn.marks_at(found[best].cell, found[best].from + j);
    rare[j] = drawn.rare_at(found[best].cell, found[best].from + j);
  }
  g.column.resize(n);
  for (int j = 0; j < width && !tied && !alike; ++j) {
    int k = 0;
    for (std::size_t a = 0; a < n; ++a)
      if (g.group[a] == best && inside(found[a], j))
        g.column[static_cast<std::size_t>(k++)] = drawn.marks_at(found[a].cell, found[a].from + j);
    marks[j] = majority(g.column.data(), k);
    showing[j] = k;
    k = 0;
    for (std::size_t a = 0; a < n; ++a)
      if (g.group[a] == best && inside(found[a], j))
        g.column[static_cast<std::size_t>(k++)] = drawn.rare_at(found[a].cell, found[a].from + j);
    rare[j] = majority(g.column.data(), k);
  }
  repeated_ += static_cast<int>(n);
  CellSet other_way = 0;  // the cells of the occurrences that differ beside the ink
  for (std::size_t a = 0; a < n; ++a) {
    const Occurrence& o = found[a];
    Shape& s = shapes_[static_cast<std::size_t>(first_[o.cell] + o.k)];
    s = tied || g.group[a] != best ? Shape::differs : Shape::agrees;
    if (s != Shape::agrees || alike) continue;
    int off = 0;
    bool cut_off = false;
    for (int j = 0; j < width; ++j) {
      if (inside(o, j)) {
        const int c = o.from + j;
        off += bits_in(static_cast<unsigned>(drawn.marks_at(o.cell, c) ^ marks[j]) |
                       static_cast<unsigned>(drawn.rare_at(o.cell, c) ^ rare[j]));
      } else if (showing[j] >= least_showing) {
        // What the glyph draws where the cell's edge cuts this one, as two
        // occurrences at least show it there.
        const std::uint32_t ink = ink_at(found[best], j);
        cut_off = cut_off || (ink != outside && ink != 0) || marks[j] != 0;
      }
    }
    if (off >= drawn.least_marked) {
      s = Shape::differs;
      other_way |= CellSet{1} << o.cell;
    } else if (cut_off) {
      s = Shape::cut;
    }
  }
  // Beside the ink as in it, a digit drawn two ways.
  if (cells_in(other_way) >= least_other_way) {
    for (const Occurrence& o : found)
      shapes_[static_cast<std::size_t>(first_[o.cell] + o.k)] = Shape::differs;
  } else if (!tied && !found[best].cut) {
    glyph = {true, before_[d], after_[d], {}, {}};
    for (int j = 0; j < width; ++j) {
      glyph.ink[j] = static_cast<std::uint16_t>(ink_at(found[best], j));
      glyph.marks[j] = marks[j];
    }
  }
  // A font tells its shapes where most occurrences of a digit share its ink,
  // however many of them something laid over the screen changes.
  agreeing_ += *std::max_element(g.size.begin(), g.size.end());
}
