#include "reading/pitches.h"

#include <algorithm>
#include <bitset>

namespace {

// A loop of pitches is told by this many pairs at least that close one, and
// the screen's font by three quarters of those agreeing: a font drawn anew
// for each glyph closes loops that mostly break.
constexpr int least_loops = 4;
// On a screen of few pairs, a mark's cells are one, or two it ties, and the
// loops that keep without them three at least.
constexpr int one_mark = 2, least_kept = 3;

// Groups of parts, each part's offset from its parent kept as it joins.
struct Groups {
  int parent[Pitches::nodes], offset[Pitches::nodes];  // x(node) - x(parent)

  Groups() {
    for (int n = 0; n < Pitches::nodes; ++n) parent[n] = n, offset[n] = 0;
  }
  int root(int n, int& x) const {
    x = 0;
    while (parent[n] != n) x += offset[n], n = parent[n];
    return n;
  }
};

}  // namespace

int cells_in(CellSet s) {
  return static_cast<int>(std::bitset<32>(s).count());
}

struct Pitches::Fit {
  Groups groups;
  int loops = 0, broken = 0;  // pairs, by the cells showing them, beyond those that join
  CellSet breaking = 0;       // the cells of the pairs that break a loop, or tie a vote
};

// Joins the groups of parts by votes: of all the pairs between two groups,
// the cells of those that put them at one distance vote for it, and the
// join with the most votes is made first, until no pair joins two groups.
// A mark's pair is outvoted by the screen's; where two distances get as
// many votes, the cells of both are in doubt.
Pitches::Fit Pitches::fit(CellSet left_out) const {
  Fit f;
  // Where every pair agrees there is nothing to vote on: each join puts the
  // higher root under the lower, so in any order each group's root is its
  // lowest part and its parts stand where the pairs put them, as the votes
  // would join them.
  bool agree = true;
  for (const Shown& s : shown_) {
    const CellSet in = s.cells & ~left_out;
    if (!in) continue;
    int xa, xb;
    int ra = f.groups.root(after_node(s.a), xa), rb = f.groups.root(before_node(s.b), xb);
    f.loops += cells_in(in);
    if (ra == rb) {
      if (xa - xb == s.pitch) continue;
      agree = false;
      break;
    }
    int distance = xa - s.pitch - xb;
    if (ra > rb) std::swap(ra, rb), distance = -distance;
    f.groups.parent[rb] = ra;
    f.groups.offset[rb] = distance;
    f.loops -= 1;
  }
  if (agree) return f;
  f = Fit{};
  struct Vote {
    int ra, rb, distance, cells;
  };
  std::vector<Vote> votes;
  for (;;) {
    votes.clear();
    for (const Shown& s : shown_) {
      const CellSet in = s.cells & ~left_out;
      if (!in) continue;
      int xa, xb;
      int ra = f.groups.root(after_node(s.a), xa), rb = f.groups.root(before_node(s.b), xb);
      if (ra == rb) continue;
      // x(a) - x(b) = pitch: b's root at this distance from a's.
      int distance = xa - s.pitch - xb;
      if (ra > rb) std::swap(ra, rb), distance = -distance;
      auto v = std::find_if(votes.begin(), votes.end(), [&](const Vote& o) {
        return o.ra == ra && o.rb == rb && o.distance == distance;
      });
      if (v == votes.end()) votes.push_back({ra, rb, distance, 0}), v = votes.end() - 1;
      v->cells += cells_in(in);
    }
    if (votes.empty()) break;
    const Vote& win = *std::max_element(
        votes.begin(), votes.end(), [](const Vote& x, const Vote& y) { return x.cells < y.cells; });
    const bool tied = std::any_of(votes.begin(), votes.end(), [&](const Vote& o) {
      return o.ra == win.ra && o.rb == win.rb && o.distance != win.distance && o.cells == win.cells;
    });
    if (tied) {
      // The cells on either side of the tie.
      for (const Shown& s : shown_) {
        int xa, xb;
        const int ra = f.groups.root(after_node(s.a), xa), rb = f.groups.root(before_node(s.b), xb);
        if ((ra == win.ra && rb == win.rb) || (ra == win.rb && rb == win.ra))
          f.breaking |= s.cells & ~left_out;
      }
    }
    f.groups.parent[win.rb] = win.ra;
    f.groups.offset[win.rb] = win.distance;
    f.loops -= 1;
  }
  for (const Shown& s : shown_) {
    const CellSet in = s.cells & ~left_out;
    if (!in) continue;
    int xa, xb;
    f.groups.root(after_node(s.a), xa);
    f.groups.root(before_node(s.b), xb);
    f.loops += cells_in(in);
    if (xa - xb != s.pitch) f.broken += cells_in(in), f.breaking |= in;
  }
  return f;
}

Pitches::Pitches(const DigitLooks& looks, CellSet left_out) {
  // Each pair at each pitch once, with the cells that show it.
  std::vector<Shown> pairs;
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l || (left_out >> i & 1)) continue;
    for (int k = 0; k + 1 < l->count; ++k) {
      const Match &m = l->matches[k], &next = l->matches[k + 1];
      const int p = next.column - m.column;
      if (p > widest_pitch) continue;  // no neighbour: two numbers, or a mark
      pairs.push_back({m.digit, next.digit, p, CellSet{1} << i});
    }
  }
  const auto key = [](const Shown& s) { return (s.a * 10 + s.b) * 32 + s.pitch; };
  std::sort(pairs.begin(), pairs.end(),
            [&](const Shown& x, const Shown& y) { return key(x) < key(y); });
  for (const Shown& s : pairs) {
    if (!shown_.empty() && key(shown_.back()) == key(s)) {
      shown_.back().cells |= s.cells;
    } else {
      shown_.push_back(s);
    }
  }
  // The cells whose pairs break the loops: while any break, the cells that,
  // left out, mend the most of them, or all that mend as many, as nothing
  // tells which of them is wrong; and where no one cell mends any, every
  // cell that breaks one. A font drawn anew breaks more than it keeps, and
  // is not searched.
  const Fit all = fit(left_out);
  CellSet showing = 0, culprits = 0;
  for (const Shown& s : shown_) showing |= s.cells & ~left_out;
  Fit f = all;
  while (f.broken > 0 && 2 * all.broken <= all.loops) {
    int best = f.broken;
    CellSet worst = 0;
    for (int i = 0; i < cell_count; ++i) {
      const CellSet c = CellSet{1} << i;
      if (!(showing & c) || (culprits & c)) continue;
      const int broken = fit(left_out | culprits | c).broken;
      if (broken < best)
        best = broken, worst = c;
      else if (broken == best && broken < f.broken)
        worst |= c;
    }
    culprits |= worst ? worst : f.breaking;
    f = fit(left_out | culprits);
  }
  // Told where enough loops close and all keep without the culprits, and
  // those are few: three quarters of the loops kept, or a quarter of the
  // cells that show pairs at most; or, where the screen shows few pairs, one
  // mark's cells, which may break many of them at once.
  told_ = f.broken == 0 &&
          ((f.loops >= least_loops &&
            (4 * all.broken <= all.loops || 4 * cells_in(culprits) <= cells_in(showing))) ||
           (f.loops >= least_kept && cells_in(culprits) <= one_mark));
  if (told_) left_out |= culprits;
  out_of_step_ = left_out;
  // The main group: the one whose pairs the most cells show, and of as
  // many, the one that holds the lowest part, whatever order the pairs
  // were tied in.
  int weight[nodes] = {}, lowest[nodes];
  for (int n = 0; n < nodes; ++n) lowest[n] = nodes;
  for (int n = 0; n < nodes; ++n) {
    root_[n] = f.groups.root(n, x_[n]);
    lowest[root_[n]] = std::min(lowest[root_[n]], n);
  }
  for (const Shown& s : shown_) weight[root_[after_node(s.a)]] += cells_in(s.cells & ~left_out);
  for (int n = 0; n < nodes; ++n)
    if (weight[n] > 0 && (main_ < 0 || weight[n] > weight[main_] ||
                          (weight[n] == weight[main_] && lowest[n] < lowest[main_])))
      main_ = n;
}

bool split_range(const int* root, const int* x, int group, int& low, int& high) {
  low = -(1 << 20), high = 1 << 20;
  for (int d = 0; d < 10; ++d) {
    const int b = Pitches::before_node(d), a = Pitches::after_node(d);
    if (root[b] == group) low = std::max(low, x[b]);
    if (root[a] == group) high = std::min(high, x[a] - advance_of(d));
  }
  return low <= high;
}

bool Pitches::splits(int group, int& low, int& high) const {
  return split_range(root_, x_, group, low, high);
}

bool Pitches::pitch(int a, int b, int& columns) const {
  if (root_[after_node(a)] != root_[before_node(b)]) return false;
  columns = x_[after_node(a)] - x_[before_node(b)];
  return true;
}

KeptParts::KeptParts(const DigitLooks& looks) {
  // Each pair once, with the cells that show it, as Pitches counts them.
  struct Pair {
    int a, b, pitch;
    CellSet cells;
  };
  Pair pairs[10 * 10];
  int n = 0;
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = looks[static_cast<std::size_t>(i)];
    if (!l) continue;
    for (int k = 0; k + 1 < l->count; ++k) {
      const int a = l->matches[k].digit, b = l->matches[k + 1].digit;
      const int pitch = l->matches[k + 1].column - l->matches[k].column;
      if (pitch > widest_pitch) continue;
      Pair* p = std::find_if(pairs, pairs + n, [&](const Pair& q) { return q.a == a && q.b == b; });
      if (p == pairs + n) pairs[n++] = {a, b, pitch, 0};
      p->cells |= CellSet{1} << i;
    }
  }
  Groups groups;
  int loops = 0;
  for (int k = 0; k < n; ++k) {
    const Pair& p = pairs[k];
    int xa, xb;
    const int ra = groups.root(Pitches::after_node(p.a), xa),
              rb = groups.root(Pitches::before_node(p.b), xb);
    loops += cells_in(p.cells);
    if (ra == rb) continue;
    groups.parent[rb] = ra;
    groups.offset[rb] = xa - p.pitch - xb;
    --loops;
  }
  told = loops >= least_kept;
  int weight[Pitches::nodes] = {}, lowest[Pitches::nodes];
  for (int k = 0; k < Pitches::nodes; ++k) lowest[k] = Pitches::nodes;
  for (int k = 0; k < Pitches::nodes; ++k) {
    root[k] = groups.root(k, x[k]);
    lowest[root[k]] = std::min(lowest[root[k]], k);
  }
  for (int k = 0; k < n; ++k)
    weight[root[Pitches::after_node(pairs[k].a)]] += cells_in(pairs[k].cells);
  for (int k = 0; k < Pitches::nodes; ++k)
    if (weight[k] > 0 && (main < 0 || weight[k] > weight[main] ||
                          (weight[k] == weight[main] && lowest[k] < lowest[main])))
      main = k;
}
