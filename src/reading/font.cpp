// Learning the screen's font. Two digits side by side stand as far apart as
// the rest of the first glyph, its spacing included, and the start of the
// second before its telling column: a pitch that is the sum of a part of
// each digit. The parts are found from the pairs the screen shows more than
// once alike; they split every number into glyphs, and the occurrences of a
// digit that agree, more than half of them, are its glyph.
#include "reading/font.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "reading/evidence.h"

namespace {

// A pitch wider than two glyphs is no neighbour's: two numbers, or a mark.
constexpr int widest_pitch = 2 * widest_digit;

// The unknowns of the pitches, as differences: x(after of a) - x(before of
// b) = pitch, with x(before) the before part's negative. Nodes 0-9 are the
// digits' after parts, 10-19 their before parts.
constexpr int nodes = 20;
struct Parts {
  int parent[nodes], offset[nodes];  // x(node) - x(parent)
  bool conflict[nodes] = {};

  Parts() {
    for (int n = 0; n < nodes; ++n) parent[n] = n, offset[n] = 0;
  }
  int root(int n, int& off) const {
    off = 0;
    while (parent[n] != n) off += offset[n], n = parent[n];
    return n;
  }
  void tie(int a, int b, int pitch) {
    int oa, ob;
    const int ra = root(a, oa), rb = root(b, ob);
    if (ra == rb) {
      if (oa - ob != pitch) conflict[ra] = true;
      return;
    }
    parent[rb] = ra;
    offset[rb] = oa - pitch - ob;
    conflict[ra] = conflict[ra] || conflict[rb];
  }
};

struct Pair {
  int a, b, pitch, seen;
};

// The most common of the values counted, where more than half of them, and
// at least `least`, are it; -1 where none is.
template <int n>
int majority(const int (&counts)[n], int least = 1) {
  int all = 0, most = 0, at = -1;
  for (int v = 0; v < n; ++v) {
    all += counts[v];
    if (counts[v] > most) most = counts[v], at = v;
  }
  return 2 * most > all && most >= least ? at : -1;
}

bool inside(const CellLook& l, int column) {
  return column >= 0 && column < l.w;
}

bool drawn_at(const CellLook& l, int c) {
  return l.ink[c] || (l.colours.few && l.drawn[c]);
}

}  // namespace

// What the screen's numbers show, counted: the pitches of their pairs, and
// how far their first glyphs draw before the telling column and their last
// ones from it on.
struct ScreenFont::Counts {
  int pitches[10][10][widest_pitch + 1] = {};
  int pairs[10][10] = {};   // of each pair of digits, at any pitch
  std::vector<Pair> shown;  // each pair at each pitch, and how often
  int first_before[10][widest_digit + 1] = {}, last_after[10][widest_pitch + 1] = {};
};

namespace {

// The bounds of the number k that the parts share, as the parts in the
// main group put them: a glyph with its spacing is no wider than a digit,
// its telling column within it; and it takes what most of its first and
// last occurrences draw beside it (`reach`).
struct Range {
  int highest = 1 << 20, lowest = -(1 << 20), drawn_highest = 1 << 20, drawn_lowest = -(1 << 20);
  int x[nodes];
  bool set[nodes] = {}, wide = false;
  void bound(int node, int value, int reach) {
    x[node] = value;
    set[node] = true;
    const int d = node % 10, other = node >= 10 ? d : 10 + d;
    if (set[other]) wide = wide || x[d] - x[10 + d] > widest_digit;
    if (node >= 10) {
      highest = std::min(highest, -value);
      lowest = std::max(lowest, -value - (widest_digit - 1));
      drawn_highest = std::min(drawn_highest, -value - reach);
    } else {
      lowest = std::max(lowest, 1 - value);
      highest = std::min(highest, widest_digit - value);
      drawn_lowest = std::max(drawn_lowest, reach - value);
    }
  }
  bool fits() const { return lowest <= highest && !wide; }
  bool drawn_fits() const {
    return std::max(lowest, drawn_lowest) <= std::min(highest, drawn_highest);
  }
};

// The pairs whose pitch the screen tells: those it shows at least twice,
// at one pitch more often than at all others together, the most shown
// first. False where most of the pairs shown more than once are not always
// alike: the glyphs stand apart as they like, and their pitches tell nothing.
bool told_pairs(const ScreenFont::Counts& n, std::vector<Pair>& told) {
  int repeated = 0, alike = 0;
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b) {
      const int all = n.pairs[a][b];
      if (all < 2) continue;
      ++repeated;
      const int at = majority(n.pitches[a][b], 2);
      if (at < 0) continue;
      alike += n.pitches[a][b][at] == all ? 1 : 0;
      told.push_back({a, b, at, n.pitches[a][b][at]});
    }
  std::stable_sort(told.begin(), told.end(),
                   [](const Pair& x, const Pair& y) { return x.seen > y.seen; });
  return 2 * alike > repeated;
}

// Joins to the main group each other group whose shared number is not the
// main one's, where most of the pitches between them put it, if its glyphs
// can be so; until none more joins. `far` bounds how far a group is moved.
template <int far>
void join_groups(const ScreenFont::Counts& n, const Parts& parts, const int (&reach)[nodes],
                 int main, int (&root)[nodes], int (&x)[nodes], bool (&in)[nodes], Range& range) {
  for (bool grew = true; grew;) {
    grew = false;
    for (int group = 0; group < nodes; ++group) {
      if (in[group] || root[group] != group || parts.conflict[group]) continue;
      // How far the group stands from the main one, by each pitch shown
      // between them: x(node) = x in its group + by.
      int votes[2 * far + 1] = {};
      for (const Pair& p : n.shown) {
        const int u = p.a, v = 10 + p.b;
        const bool u_here = root[u] == group && in[v], v_here = root[v] == group && in[u];
        if (!u_here && !v_here) continue;
        // x(u) - x(v) = pitch
        const int by = u_here ? p.pitch + x[v] - x[u] : x[u] - p.pitch - x[v];
        if (by >= -far && by <= far) votes[by + far] += p.seen;
      }
      const int at = majority(votes);
      if (at < 0) continue;
      Range joined = range;
      for (int k = 0; k < nodes; ++k)
        if (root[k] == group) joined.bound(k, x[k] + at - far, reach[k]);
      if (!joined.fits() || (range.drawn_fits() && !joined.drawn_fits())) continue;
      for (int k = 0; k < nodes; ++k)
        if (root[k] == group) in[k] = true, x[k] += at - far, root[k] = main;
      range = joined;
      grew = true;
    }
  }
}

void count(const CellLook* const (&looks)[cell_count], ScreenFont::Counts& n) {
  for (const CellLook* l : looks) {
    if (!l) continue;
    for (int k = 0; k + 1 < l->count; ++k) {
      const int a = l->matches[k].digit, b = l->matches[k + 1].digit;
      const int pitch = l->matches[k + 1].column - l->matches[k].column;
      if (pitch > widest_pitch) continue;
      ++n.pitches[a][b][pitch];
      ++n.pairs[a][b];
    }
    const Match &first = l->matches[0], &last = l->matches[l->count - 1];
    int reach = 0;
    for (int c = std::max(0, first.column - widest_digit); c < first.column && !reach; ++c)
      if (drawn_at(*l, c)) reach = first.column - c;
    ++n.first_before[first.digit][reach];
    reach = 1;
    for (int c = std::min(l->w, last.column + widest_pitch) - 1; c > last.column && reach == 1; --c)
      if (drawn_at(*l, c)) reach = c - last.column + 1;
    ++n.last_after[last.digit][reach];
  }
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b)
      for (int p = 1; p <= widest_pitch && n.pairs[a][b]; ++p)
        if (n.pitches[a][b][p]) n.shown.push_back({a, b, p, n.pitches[a][b][p]});
}

// An occurrence of a digit, in the columns of its glyph's extent.
struct Occurrence {
  const CellLook* look;
  int start;   // the extent's first column in the cell
  bool inner;  // neither its number's first digit nor its last
};

// Whether two occurrences show the same columns, where both show them: the
// ink always, and what is drawn where both grounds can be told.
bool agree(const Occurrence& x, const Occurrence& y, int width) {
  const bool drawn = x.look->colours.few && y.look->colours.few;
  for (int j = 0; j < width; ++j) {
    const int cx = x.start + j, cy = y.start + j;
    if (!inside(*x.look, cx) || !inside(*y.look, cy)) continue;
    if (x.look->ink[cx] != y.look->ink[cy]) return false;
    if (drawn && x.look->drawn[cx] != y.look->drawn[cy]) return false;
  }
  return true;
}

// A digit's occurrences on one screen: as many as a screen of numbers
// holds, and more only where its cells hold no numbers of the game.
constexpr int most_occurrences = 256;
struct Occurrences {
  Occurrence at[most_occurrences];
  int n = 0;
};

// The occurrences in groups of those that agree: each one's group, known by
// its first occurrence; the largest group, and how large the next is.
struct Grouping {
  int of[most_occurrences];
  int largest = -1, second = 0;
};

void group(const Occurrences& found, int width, Grouping& g) {
  const int n = found.n;
  // What is drawn counts where every ground can be told; otherwise the ink.
  bool drawn = true;
  for (int a = 0; a < n; ++a) drawn = drawn && found.at[a].look->colours.few;
  // Those inside their cells by a key of their columns, sorted; those the
  // cell's edge cuts in the group of the first that they agree with.
  std::pair<std::uint64_t, int> keyed[most_occurrences];
  int cut[most_occurrences], keys = 0, cuts = 0;
  for (int a = 0; a < n; ++a) {
    g.of[a] = -1;
    const Occurrence& o = found.at[a];
    if (!inside(*o.look, o.start) || !inside(*o.look, o.start + width - 1)) {
      cut[cuts++] = a;
      continue;
    }
    std::uint64_t key = 0xcbf29ce484222325u;  // FNV-1a of the columns
    for (int j = 0; j < width; ++j) {
      const std::uint32_t v =
          o.look->ink[o.start + j] | (drawn ? std::uint32_t{o.look->drawn[o.start + j]} << 16 : 0);
      key = (key ^ v) * 0x100000001b3u;
    }
    keyed[keys++] = {key, a};
  }
  std::sort(keyed, keyed + keys);
  int size[most_occurrences] = {};
  for (int k = 0; k < keys; ++k) {
    const int a = keyed[k].second;
    // The same key is the same columns, but where two keys meet by chance.
    if (k > 0 && keyed[k].first == keyed[k - 1].first) {
      const int face = g.of[keyed[k - 1].second];
      if (agree(found.at[a], found.at[face], width)) g.of[a] = face;
    }
    if (g.of[a] < 0) g.of[a] = a;
    ++size[g.of[a]];
  }
  for (int k = 0; k < cuts; ++k) {
    const int a = cut[k];
    for (int face = 0; face < n && g.of[a] < 0; ++face)
      if (g.of[face] == face && agree(found.at[a], found.at[face], width)) g.of[a] = face;
    if (g.of[a] < 0) g.of[a] = a;
    ++size[g.of[a]];
  }
  for (int a = 0; a < n; ++a) {
    if (g.largest < 0 || size[a] > size[g.largest]) {
      if (g.largest >= 0) g.second = std::max(g.second, size[g.largest]);
      g.largest = a;
    } else {
      g.second = std::max(g.second, size[a]);
    }
  }
}

}  // namespace

ScreenFont::ScreenFont(const CellLook* const (&looks)[cell_count]) {
  Counts n;
  count(looks, n);
  Fit fit;
  if (!fit_parts(n, fit)) return;
  // Of the shared numbers the bounds leave, the one that lets the most
  // occurrences agree with their glyphs; the first of them where several do.
  int best = -1, inner = 0, inner_agreeing = 0;
  for (const int k : fit.ks) {
    ScreenFont trial;
    for (int node = 0; node < nodes; ++node) {
      if (!fit.in[node]) continue;
      if (node >= 10)
        trial.before_told_[node - 10] = true, trial.before_[node - 10] = -fit.x[node] - k;
      else
        trial.after_told_[node] = true, trial.after_[node] = fit.x[node] + k;
    }
    for (int d = 0; d < 10; ++d) {
      trial.reach_before_[d] = majority(n.first_before[d], 2);
      trial.reach_after_[d] = majority(n.last_after[d], 2);
    }
    int repeated = 0, agreeing = 0;
    const int all = trial.learn_glyphs(looks, repeated, agreeing);
    if (all > best) best = all, *this = trial, inner = repeated, inner_agreeing = agreeing;
    // None can do better than every occurrence agreeing.
    if (all == trial.occurrences_) break;
  }
  // Where a quarter of the inner occurrences of the digits shown more than
  // once or more differ from the glyph most of them agree on, or a quarter
  // of the pairs stand otherwise than the parts tell, the font draws and
  // spaces each glyph as it likes: the screen tells nothing of it; nor
  // where it shows too few of them to tell, as a font that draws each
  // glyph anew may show a few alike.
  int pairs = 0, off = 0;
  for (const Pair& q : n.shown) {
    int p;
    if (!pitch(q.a, q.b, p)) continue;
    pairs += q.seen;
    off += q.pitch == p ? 0 : q.seen;
  }
  constexpr int enough_pairs = 10, enough_inner = 5;
  if (pairs < enough_pairs || inner < enough_inner || 4 * (inner - inner_agreeing) > inner ||
      4 * off >= pairs) {
    *this = ScreenFont();
    return;
  }
  int glyphs = 0, telling_only = 0;
  for (int d = 0; d < 10; ++d) {
    if (!known_[d]) continue;
    const LearnedGlyph& g = glyphs_[d];
    bool only = true;
    for (int j = 0; j < g.before + g.after; ++j) only = only && (j == g.before || !g.ink[j]);
    ++glyphs;
    telling_only += only ? 1 : 0;
  }
  ink_telling_ = glyphs >= 3 && telling_only == glyphs;
}

// The pitches of the screen's pairs tie the digits' parts together, up to
// one number shared by them all: how many of the ground's columns between
// two glyphs count as the second's. What the numbers' first and last
// glyphs draw beside them bounds it; of what that leaves, the fewest
// before the telling columns.
bool ScreenFont::fit_parts(const Counts& n, Fit& fit) {
  std::vector<Pair> told;
  if (!told_pairs(n, told)) return false;
  Parts parts;
  for (const Pair& p : told) parts.tie(p.a, 10 + p.b, p.pitch);
  // What most first and last glyphs draw beside them.
  int reach[nodes];
  for (int d = 0; d < 10; ++d) {
    reach[d] = std::max(majority(n.last_after[d], 2), 1);
    reach[10 + d] = std::max(majority(n.first_before[d], 2), 0);
  }
  // The group of parts that most pitches tell. The shared number k:
  // before(b) = -x(b) - k, after(a) = x(a) + k.
  int weight[nodes] = {}, x[nodes], root[nodes];
  for (int k = 0; k < nodes; ++k) root[k] = parts.root(k, x[k]);
  for (const Pair& p : told) weight[root[p.a]] += p.seen;
  int main = -1;
  for (int k = 0; k < nodes; ++k)
    if (weight[k] > 0 && !parts.conflict[k] && (main < 0 || weight[k] > weight[main])) main = k;
  if (main < 0) return false;
  Range range;
  bool in[nodes] = {};
  for (int k = 0; k < nodes; ++k) {
    in[k] = root[k] == main;
    if (in[k]) range.bound(k, x[k], reach[k]);
  }
  if (!range.fits()) return false;
  join_groups<4 * widest_pitch>(n, parts, reach, main, root, x, in, range);
  // Where the first and last glyphs' drawing bounds the shared number, the
  // highest it allows first: the fewest columns before the telling columns;
  // then the few highest the glyphs' widths allow.
  if (range.drawn_fits()) fit.ks.push_back(std::min(range.highest, range.drawn_highest));
  for (int k = range.highest; k >= range.lowest && k > range.highest - 3; --k)
    if (std::find(fit.ks.begin(), fit.ks.end(), k) == fit.ks.end()) fit.ks.push_back(k);
  std::copy(std::begin(in), std::end(in), fit.in);
  std::copy(std::begin(x), std::end(x), fit.x);
  return true;
}

bool ScreenFont::pitch(int a, int b, int& columns) const {
  if (!after_told_[a] || !before_told_[b]) return false;
  columns = after_[a] + before_[b];
  return true;
}

int ScreenFont::learn_glyphs(const CellLook* const (&looks)[cell_count], int& inner,
                             int& inner_agreeing) {
  int agreeing = 0;
  inner = inner_agreeing = 0;
  for (int d = 0; d < 10; ++d) {
    // Where the pitches do not tell a part, what the first and last glyphs
    // of numbers draw beside them does.
    const int before = before_told_[d] ? before_[d] : reach_before_[d];
    const int after = after_told_[d] ? after_[d] : reach_after_[d];
    if (before < 0 || after < 1) continue;
    const int width = before + after;
    if (width > widest_strip) continue;
    // Its occurrences, but those beside a neighbour at another pitch than
    // the font's: something else stands there.
    Occurrences found;
    for (const CellLook* l : looks) {
      if (!l) continue;
      for (int k = 0; k < l->count; ++k) {
        const Match& m = l->matches[k];
        if (m.digit != d) continue;
        int p;
        const bool off_before = k > 0 && pitch(l->matches[k - 1].digit, d, p) &&
                                p != m.column - l->matches[k - 1].column;
        const bool off_after = k + 1 < l->count && pitch(d, l->matches[k + 1].digit, p) &&
                               p != l->matches[k + 1].column - m.column;
        if (!off_before && !off_after && found.n < most_occurrences)
          found.at[found.n++] = {l, m.column - before, k > 0 && k + 1 < l->count};
      }
    }
    const int n = found.n;
    if (n < 2) continue;
    occurrences_ += n;
    const auto at = [&found](int k) -> const Occurrence& { return found.at[k]; };
    Grouping groups;
    group(found, width, groups);
    const int best = groups.largest;
    int most = 0;
    for (int a = 0; a < n; ++a) most += groups.of[a] == best ? 1 : 0;
    // Drawn two ways, at least twice each: one of them, and no telling
    // which, is something laid over the digits.
    two_ways_[d] = groups.second >= 2;
    // A screen cut or padded at its side, as a mark at a number's end,
    // changes a number's first and last glyphs: the inner ones tell the
    // font.
    for (int a = 0; a < n && before_told_[d] && after_told_[d]; ++a) {
      if (!at(a).inner) continue;
      ++inner;
      inner_agreeing += groups.of[a] == best ? 1 : 0;
    }
    agreeing += most;
    if (most < 2 || 2 * most <= n) continue;
    LearnedGlyph& g = glyphs_[d];
    g.before = before;
    g.after = after;
    for (int a = 0; a < n; ++a) {
      const Occurrence& o = at(a);
      if (groups.of[a] != best) continue;
      for (int j = 0; j < width; ++j) {
        const int c = o.start + j;
        if (!inside(*o.look, c)) continue;
        if (!g.seen[j]) g.seen[j] = true, g.ink[j] = o.look->ink[c];
        if (!g.drawn_told[j] && o.look->colours.few)
          g.drawn_told[j] = true, g.drawn[j] = o.look->drawn[c];
      }
    }
    known_[d] = true;
  }
  return agreeing;
}

bool ScreenFont::drawn_as_glyph(const CellLook& l, int d, int column) const {
  if (two_ways_[d]) return false;
  if (!known_[d]) return true;
  const LearnedGlyph& g = glyphs_[d];
  const bool drawn = l.colours.few;
  for (int j = 0; j < g.before + g.after; ++j) {
    const int c = column - g.before + j;
    if (!inside(l, c)) {
      // The cell's edge cuts what the glyph draws there.
      if ((g.seen[j] && g.ink[j]) || (g.drawn_told[j] && g.drawn[j])) return false;
      continue;
    }
    if (g.seen[j] && l.ink[c] != g.ink[j]) return false;
    if (drawn && g.drawn_told[j] && l.drawn[c] != g.drawn[j]) return false;
  }
  return true;
}
