// What the shapes of a font imply, checked over the whole screen at once.
// The game's digits are shapes drawn as a person reads them: a digit's glyph
// is wider than the column that tells it, in the ink and in the colours
// beside it, and a number is one row of glyphs a few columns apart, on a
// ground of one colour. A dot, a bar or a line in the ink's colour may match
// a template, but stands alone; a text cursor starts no digit; two numbers
// leave a gap no number of the game has; a pointer brings colours the
// screen's numbers never show.
//
// Each rule is taken only where the screen's own digits bear its assumption
// out: a font drawn as the templates' columns alone, or on a ground of many
// colours, leaves the shapes untold, and its numbers are judged by the
// columns alone, as before.
#include "picture/evidence.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

void Census::add(Colour c) {
  if (!few || c == no_colour) return;
  for (std::size_t i = 0; i < size; ++i) {
    if (counts[i].first == c) {
      ++counts[i].second;
      return;
    }
  }
  if (size == few_colours) {
    few = false;
    return;
  }
  put(c, 1);
}

Colour Census::most() const {
  if (!few || size == 0) return no_colour;
  return std::max_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(size),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

void look_at(const CellColours& cell, int w, Colour ink, CellLook& e) {
  e.w = w;
  Census above;
  for (int c = 0; c < e.w; ++c)
    if (cell[glyph_rows - 1][c] != ink) above.add(cell[glyph_rows - 1][c]);
  const Colour ground = above.most();
  // The ground and the ink are most of a cell's pixels: the rest alone go
  // through the census.
  int grounds = 0, inks = 0;
  for (int r = 0; r < glyph_rows; ++r) {
    const Colour* row = cell[r];
    int others = 0;
    // A loop the compiler takes in wide steps, then one over the few others.
    for (int c = 0; c < e.w; ++c) {
      const Colour p = row[c];
      const int is_ink = p == ink, is_ground = p == ground || p == no_colour;
      e.ink[c] = static_cast<std::uint16_t>(e.ink[c] | is_ink << r);
      e.drawn[c] = static_cast<std::uint16_t>(e.drawn[c] | (1 - is_ground) << r);
      grounds += p == ground;
      inks += is_ink;
      others += 1 - is_ink - is_ground;
    }
    for (int c = 0; others && c < e.w; ++c) {
      const Colour p = row[c];
      if (p == ink || p == ground || p == no_colour) continue;
      e.colours.add(p);
      --others;
    }
  }
  if (grounds) e.colours.put(ground, grounds);
  if (inks) e.colours.put(ink, inks);
  e.colours.few = e.colours.few && e.colours.size <= few_colours;
  int column[grid_size + 1];
  std::copy(std::begin(e.ink), std::end(e.ink), column);
  e.count = 0;
  e.reading = scan_columns(column, e.w, &e.count, nullptr, e.matches);
}

namespace {

struct CellEvidence {
  const CellLook* look = nullptr;  // it shows digits, read alike again here
  bool alone = false;              // a digit's ink with nothing of its shape beside it
  bool loose_start = false;        // ink after a blank column that starts no digit
  bool gap = false;                // a blank stretch inside the number, two numbers' worth
  int from = 0, to = 0;            // its number's span, widened by a digit's width each side
};

// The rows next to ink, and the ink's own.
int around(int rows) {
  return (rows | rows << 1 | rows >> 1) & ((1 << glyph_rows) - 1);
}

// Whether the ink of the digit touches something of its shape in a column
// beside it: the column after it, or before it, as for the 1, whose column
// after is blank, and for a digit told by its last column. A column beyond
// the cell cannot tell.
enum class Shape { shaped, alone, untold };
Shape shape_of(const CellLook& l, const Match& m) {
  bool untold = false;
  for (const int beside : {m.column - 1, m.column + 1}) {
    if (beside < 0 || beside >= l.w)
      untold = true;
    else if (around(l.ink[m.column]) & l.drawn[beside])
      return Shape::shaped;
  }
  return untold ? Shape::untold : Shape::alone;
}

// The ink's runs of columns: each must start at a digit, or within the
// columns an earlier digit's advance passes over, which are its own. Counts
// the runs that hold a digit other than the 1, which a cursor ends in, and
// those of them that start before it.
// The digits read stand left to right, each one's columns up to its
// advance apart from the next one's: the runs, also left to right, meet
// them in turn.
void weigh_runs(const CellLook& l, CellEvidence& e, int& with_digits, int& leading) {
  int k = 0;  // the first digit whose columns reach past the run's start
  for (int c = 1; c < l.w; ++c) {
    // Blank, as most columns are: four at a time where four are left.
    if (c + 4 <= l.w) {
      std::uint64_t four;
      std::memcpy(&four, l.ink + c, sizeof four);
      if (four == 0) {
        c += 3;
        continue;
      }
    }
    if (!l.ink[c] || l.ink[c - 1]) continue;
    int end = c;
    while (end < l.w && l.ink[end]) ++end;
    while (k < l.count && l.matches[k].column + l.matches[k].advance <= c) ++k;
    const bool starts = k < l.count && l.matches[k].column <= c;
    bool holds = false;
    for (int j = k; j < l.count && l.matches[j].column < end; ++j)
      holds = holds || (l.matches[j].column >= c && l.matches[j].digit != 1);
    with_digits += holds ? 1 : 0;
    if (starts) continue;
    e.loose_start = true;
    leading += holds ? 1 : 0;
  }
}

// The number's span: a digit's width each side, and as far as what is
// drawn goes on without a digit's width of blank, as the rest of a digit
// covered by something does; and whether a stretch as blank as a digit is
// wide stands inside it, between two numbers.
void weigh_span(const CellLook& l, CellEvidence& e) {
  const Match &first = l.matches[0], &last = l.matches[l.count - 1];
  for (int c = first.column, blank = 0; c < last.column; ++c) {
    blank = l.drawn[c] ? 0 : blank + 1;
    e.gap = e.gap || blank >= widest_digit;
  }
  e.from = std::max(0, first.column - widest_digit);
  e.to = std::min(l.w, last.column + last.advance + widest_digit);
  for (int c = e.from - 1, blank = 0; c >= 0 && blank < widest_digit; --c) {
    blank = l.drawn[c] ? 0 : blank + 1;
    if (!blank) e.from = c;
  }
  for (int c = e.to, blank = 0; c < l.w && blank < widest_digit; ++c) {
    blank = l.drawn[c] ? 0 : blank + 1;
    if (!blank) e.to = c + 1;
  }
}

}  // namespace

void weigh_evidence(const CellLooks& looks, Colour ink, ScreenReading& s,
                    const std::function<const CellPixels&()>& pixels) {
  CellEvidence seen[cell_count];
  int digits_seen = 0, shaped_digits = 0;      // whether the font draws shapes
  int runs_with_digits = 0, leading_runs = 0;  // whether its ink starts at its digits
  std::map<Colour, int> cells_with;            // of each colour, in cells of few colours
  int censused = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i] == 0) continue;
    const CellLook& l = looks[static_cast<std::size_t>(i)];
    CellEvidence& e = seen[i];
    if (l.reading != s.readings[i] || l.count != s.digits[i]) continue;
    e.look = &l;
    for (int k = 0; k < l.count; ++k) {
      const Shape shape = shape_of(l, l.matches[k]);
      e.alone = e.alone || shape == Shape::alone;
      // A dot matches the 1, a bar the 4: the font is known by the others.
      if (shape == Shape::untold || l.matches[k].digit == 1 || l.matches[k].digit == 4) continue;
      ++digits_seen;
      shaped_digits += shape == Shape::shaped ? 1 : 0;
    }
    weigh_runs(l, e, runs_with_digits, leading_runs);
    weigh_span(l, e);
    if (!l.colours.few) continue;
    ++censused;
    for (std::size_t k = 0; k < l.colours.size; ++k) ++cells_with[l.colours.counts[k].first];
  }

  // All but a few of the screen's digits bear a rule out, or it is not
  // taken; the digits that marks match are not asked.
  const auto all_but_a_few = [](int exceptions, int seen) {
    return seen >= screen_cells && exceptions <= std::max(3, seen / 20);
  };
  const bool shapes = all_but_a_few(digits_seen - shaped_digits, digits_seen);
  const bool starts = all_but_a_few(leading_runs, runs_with_digits);
  // The ground's colours and the font's stand in most cells; what lies over
  // one number in one or two, counted in its pixels.
  constexpr int rare = 2;
  for (int i = 0; i < cell_count; ++i) {
    const CellEvidence& e = seen[i];
    if (!e.look) continue;
    const Census& colours = e.look->colours;
    int foreign = 0;
    if (censused > 2 * rare && colours.few) {
      for (std::size_t k = 0; k < colours.size; ++k) {
        const Colour c = colours.counts[k].first;
        if (cells_with[c] > rare || c == ink) continue;
        const CellColours& cell = pixels()[static_cast<std::size_t>(i)].at;
        for (int r = 0; r < glyph_rows; ++r)
          for (int col = e.from; col < e.to; ++col) foreign += cell[r][col] == c ? 1 : 0;
      }
    }
    const bool doubt = (shapes && (e.alone || e.gap)) || (starts && e.loose_start) || foreign >= 3;
    s.doubtful[i] = s.doubtful[i] || doubt;
  }
}
