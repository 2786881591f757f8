// Each cell weighed against the screen's own font (font.h), never against
// a font of ours: a digit drawn otherwise than the screen draws it, a
// neighbour closer or further than the font spaces them, ink or anything
// drawn that no glyph and nothing the screen draws in all its cells accounts
// for, a 0 before a number's other digits, a number that starts elsewhere
// than the screen's numbers, and the colours of something laid over a
// number doubt its cell; a glyph that the cell's edge cuts is not drawn as
// the font draws it. What the screen does not
// tell is not weighed: a font that draws each glyph as it likes leaves its
// numbers judged by the columns alone.
#include "reading/evidence.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "reading/font.h"

namespace {

// What a cell's number covers: the columns of its glyphs, where the font
// tells them, and otherwise as far as a glyph may reach; and whether a
// number's columns and its neighbours' agree with the font.
struct Judged {
  bool covered[grid_size] = {};
  bool doubt = false;
  // The number's first glyph's first column, none where nothing tells it.
  static constexpr int none = -(1 << 20);
  int start = none;
};

void cover(Judged& j, const CellLook& l, int from, int to) {
  for (int c = std::max(from, 0); c < std::min(to, l.w); ++c) j.covered[c] = true;
}

Judged judge(const CellLook& l, const ScreenFont& font) {
  Judged j;
  // The game writes no 0 before a number's other digits.
  j.doubt = l.count > 1 && l.matches[0].digit == 0;
  for (int k = 0; k < l.count; ++k) {
    const Match& m = l.matches[k];
    const int d = m.digit;
    // Its glyph, as the screen's other occurrences of the digit draw it.
    j.doubt = j.doubt || !font.drawn_as_glyph(l, d, m.column);
    // Its neighbour, as far from it as the font's pitch; where the screen
    // tells one part of it only, no closer than that part allows, nor
    // further than a glyph reaches.
    if (k + 1 < l.count) {
      const int e = l.matches[k + 1].digit, apart = l.matches[k + 1].column - m.column;
      int pitch;
      if (font.pitch(d, e, pitch)) {
        j.doubt = j.doubt || apart != pitch;
      } else {
        const int own = font.before_known(d) ? font.before(d) : 0;
        const int least =
            (font.after_known(d) ? font.after(d) : 1) + (font.before_known(e) ? font.before(e) : 0);
        const int most = (font.after_known(d) ? font.after(d) : widest_digit - own) +
                         (font.before_known(e) ? font.before(e) : widest_digit - 1);
        j.doubt = j.doubt || apart < least || apart > most;
      }
    }
    // Where the screen does not tell, as far as a glyph may reach: no
    // wider than a digit with its spacing, its telling column within it.
    const int before = font.before_known(d)        ? font.before(d)
                       : font.reach_before(d) >= 0 ? font.reach_before(d)
                                                   : widest_digit - 1;
    const int after = font.after_known(d) ? font.after(d)
                      : font.reach_after(d) >= 0
                          ? font.reach_after(d)
                          : widest_digit - (font.before_known(d) ? before : 0);
    const int from = m.column - before, to = m.column + after;
    cover(j, l, from, to);
  }
  // Ink outside the telling columns, where the font draws none there.
  if (font.ink_in_telling_columns()) {
    int k = 0;
    for (int c = 0; c < l.w; ++c) {
      while (k < l.count && l.matches[k].column < c) ++k;
      j.doubt = j.doubt || (l.ink[c] && !(k < l.count && l.matches[k].column == c));
    }
  }
  // Where the number's first glyph starts: where what is drawn starts, on
  // a ground that can be told; otherwise where the screen tells its
  // columns.
  for (int c = 0; c < l.w && j.start == Judged::none && l.colours.few; ++c)
    if (l.ink[c] || l.drawn[c]) j.start = c;
  const int d0 = l.matches[0].digit;
  if (j.start == Judged::none && font.before_known(d0))
    j.start = l.matches[0].column - font.before(d0);
  return j;
}

// What a column of a cell shows: its ink, and what is drawn there where the
// ground can be told.
std::uint32_t shown(const CellLook& l, int c) {
  return std::uint32_t{l.ink[c]} | (l.colours.few ? std::uint32_t{l.drawn[c]} << 16 : 0);
}

// What the screen draws in its cells beside the numbers: in each column,
// what more than half of the cells that have no glyph there show alike,
// three at least, where it is not the ground.
struct Layout {
  bool told[grid_size] = {};
  std::uint32_t shows[grid_size] = {};
};

Layout layout_of(const Judged (&judged)[cell_count], const CellLook* const (&used)[cell_count]) {
  Layout layout;
  int widest = 0;
  for (const CellLook* l : used) widest = l ? std::max(widest, l->w) : widest;
  for (int c = 0; c < widest; ++c) {
    std::uint32_t values[cell_count];
    int n = 0;
    for (int i = 0; i < cell_count; ++i)
      if (used[i] && c < used[i]->w && !judged[i].covered[c]) values[n++] = shown(*used[i], c);
    for (int a = 0; a < n && !layout.told[c]; ++a) {
      if (values[a] == 0) continue;
      const int alike = static_cast<int>(std::count(values, values + n, values[a]));
      if (alike >= 3 && 2 * alike > n) layout.told[c] = true, layout.shows[c] = values[a];
    }
  }
  return layout;
}

// Ink, or anything drawn on a ground that can be told, that neither a
// digit's glyph nor the screen's own drawing accounts for.
bool unexplained(const CellLook& l, const Judged& j, const Layout& layout) {
  for (int c = 0; c < l.w; ++c) {
    if (j.covered[c] || shown(l, c) == 0) continue;
    if (!layout.told[c] || layout.shows[c] != shown(l, c)) return true;
  }
  return false;
}

// The number's span for its colours: a digit's width each side, and as far
// as what is drawn goes on without a digit's width of blank, as the rest of
// a digit covered by something does.
void span(const CellLook& l, int& from, int& to) {
  const Match &first = l.matches[0], &last = l.matches[l.count - 1];
  from = std::max(0, first.column - widest_digit);
  to = std::min(l.w, last.column + last.advance + widest_digit);
  for (int c = from - 1, blank = 0; c >= 0 && blank < widest_digit; --c) {
    blank = l.drawn[c] ? 0 : blank + 1;
    if (!blank) from = c;
  }
  for (int c = to, blank = 0; c < l.w && blank < widest_digit; ++c) {
    blank = l.drawn[c] ? 0 : blank + 1;
    if (!blank) to = c + 1;
  }
}

// Where the screen's numbers start in their cells, where more than half of
// those whose start is told start alike, three at least: Judged::none where
// they do not.
int common_start(const Judged (&judged)[cell_count], const CellLook* const (&used)[cell_count]) {
  constexpr int before = widest_digit;  // a start as far before the cell as a glyph reaches
  int starts[before + grid_size] = {}, told = 0;
  for (int i = 0; i < cell_count; ++i) {
    const int start = judged[i].start;
    if (!used[i] || start < -before || start >= grid_size) continue;
    ++starts[start + before];
    ++told;
  }
  const int* most = std::max_element(std::begin(starts), std::end(starts));
  return *most >= 3 && 2 * *most > told ? static_cast<int>(most - starts) - before : Judged::none;
}

}  // namespace

void weigh_evidence(const CellLooks& looks, Colour ink, ScreenReading& s,
                    const std::function<const CellPixels&()>& pixels) {
  const CellLook* used[cell_count] = {};
  // Of each colour, how many cells of few colours show it.
  std::pair<Colour, int> cells_with[cell_count * (few_colours + 2)];
  int colours_seen = 0;
  const auto count_of = [&](Colour c) -> int& {
    for (int k = 0; k < colours_seen; ++k)
      if (cells_with[k].first == c) return cells_with[k].second;
    cells_with[colours_seen] = {c, 0};
    return cells_with[colours_seen++].second;
  };
  int censused = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i] == 0) continue;
    const CellLook& l = looks[static_cast<std::size_t>(i)];
    if (l.reading != s.readings[i] || l.count != s.digits[i]) continue;
    used[i] = &l;
    if (!l.colours.few) continue;
    ++censused;
    for (std::size_t k = 0; k < l.colours.size; ++k) ++count_of(l.colours.counts[k].first);
  }
  const ScreenFont font(used);
  Judged judged[cell_count];
  for (int i = 0; i < cell_count; ++i)
    if (used[i]) judged[i] = judge(*used[i], font);
  const Layout layout = layout_of(judged, used);
  for (int i = 0; i < cell_count; ++i)
    if (used[i]) judged[i].doubt = judged[i].doubt || unexplained(*used[i], judged[i], layout);
  // The game draws a number from its cell's first column on. Where most
  // numbers start elsewhere alike, the picture was cut or padded at its
  // side, and every number may have lost a glyph at one end or the other;
  // where they start there, one that starts elsewhere has lost or gained a
  // glyph.
  const int start = common_start(judged, used);
  s.misplaced = start != Judged::none && start != 0;
  // The ground's colours and the font's stand in most cells; what lies over
  // one number in one or two, counted in its pixels.
  constexpr int rare = 2;
  for (int i = 0; i < cell_count; ++i) {
    const CellLook* l = used[i];
    if (!l) continue;
    bool doubt = judged[i].doubt || s.misplaced;
    if (start == 0) doubt = doubt || (judged[i].start != Judged::none && judged[i].start != 0);
    const Census& colours = l->colours;
    int foreign = 0;
    if (censused > 2 * rare && colours.few) {
      int from, to;
      span(*l, from, to);
      for (std::size_t k = 0; k < colours.size; ++k) {
        const Colour c = colours.counts[k].first;
        if (count_of(c) > rare || c == ink) continue;
        const CellColours& cell = pixels()[static_cast<std::size_t>(i)].at;
        for (int r = 0; r < glyph_rows; ++r)
          for (int col = from; col < to; ++col) foreign += cell[r][col] == c ? 1 : 0;
      }
    }
    s.doubtful[i] = s.doubtful[i] || doubt || foreign >= 3;
  }
}
