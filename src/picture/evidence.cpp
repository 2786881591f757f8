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
#include <map>
#include <vector>

namespace {

// A ground, or a span, of more colours than this tells nothing by them, as
// a textured ground or a photograph's does not.
constexpr int few_colours = 16;

// The colours of some pixels, and how many of each.
struct Census {
  std::vector<std::pair<Colour, int>> counts;
  bool few = true;
  std::size_t last = 0;  // where the colour of the pixel before stands

  void add(Colour c) {
    if (!few || c == no_colour) return;
    if (last < counts.size() && counts[last].first == c) {
      ++counts[last].second;
      return;
    }
    for (last = 0; last < counts.size(); ++last) {
      if (counts[last].first == c) {
        ++counts[last].second;
        return;
      }
    }
    if (counts.size() == few_colours) {
      few = false;
      return;
    }
    counts.emplace_back(c, 1);
  }

  Colour most() const {
    if (!few || counts.empty()) return no_colour;
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }
};

struct CellEvidence {
  bool used = false;  // it shows digits, read alike again here
  int w = 0;
  int count = 0;
  Match matches[grid_size];
  // Each column's rows, bit r for row r: of the ink, and of whatever is not
  // the ground (all of them where the ground cannot be told).
  int ink[grid_size + 1] = {}, drawn[grid_size + 1] = {};
  Census colours;            // of the whole cell
  bool alone = false;        // a digit's ink with nothing of its shape beside it
  bool loose_start = false;  // ink after a blank column that starts no digit
  bool gap = false;          // a blank stretch inside the number, two numbers' worth
  int from = 0, to = 0;      // its number's span, widened by a digit's width each side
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
Shape shape_of(const CellEvidence& e, const Match& m) {
  bool untold = false;
  for (const int beside : {m.column - 1, m.column + 1}) {
    if (beside < 0 || beside >= e.w)
      untold = true;
    else if (around(e.ink[m.column]) & e.drawn[beside])
      return Shape::shaped;
  }
  return untold ? Shape::untold : Shape::alone;
}

// Reads the cell again in the ink, where each digit stands, and which of
// its pixels are drawn on its ground: the row above the glyphs, which no
// template's column reaches, shows the ground.
Reading look_at(const CellColours& cell, Colour ink, CellEvidence& e) {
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
      e.ink[c] |= is_ink << r;
      e.drawn[c] |= (1 - is_ground) << r;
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
  if (grounds) e.colours.counts.emplace_back(ground, grounds);
  if (inks) e.colours.counts.emplace_back(ink, inks);
  e.colours.few = e.colours.few && e.colours.counts.size() <= few_colours;
  int column[grid_size + 1];
  std::copy(std::begin(e.ink), std::end(e.ink), column);
  e.count = 0;
  return scan_columns(column, e.w, &e.count, nullptr, e.matches);
}

// The ink's runs of columns: each must start at a digit, or within the
// columns an earlier digit's advance passes over, which are its own. Counts
// the runs that hold a digit other than the 1, which a cursor ends in, and
// those of them that start before it.
void weigh_runs(CellEvidence& e, int& with_digits, int& leading) {
  for (int c = 1; c < e.w; ++c) {
    if (!e.ink[c] || e.ink[c - 1]) continue;
    int end = c;
    while (end < e.w && e.ink[end]) ++end;
    bool starts = false, holds = false;
    for (int k = 0; k < e.count; ++k) {
      const Match& m = e.matches[k];
      starts = starts || m.column == c || (m.column < c && c < m.column + m.advance);
      holds = holds || (m.column >= c && m.column < end && m.digit != 1);
    }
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
void weigh_span(CellEvidence& e) {
  const Match &first = e.matches[0], &last = e.matches[e.count - 1];
  for (int c = first.column, blank = 0; c < last.column; ++c) {
    blank = e.drawn[c] ? 0 : blank + 1;
    e.gap = e.gap || blank >= widest_digit;
  }
  e.from = std::max(0, first.column - widest_digit);
  e.to = std::min(e.w, last.column + last.advance + widest_digit);
  for (int c = e.from - 1, blank = 0; c >= 0 && blank < widest_digit; --c) {
    blank = e.drawn[c] ? 0 : blank + 1;
    if (!blank) e.from = c;
  }
  for (int c = e.to, blank = 0; c < e.w && blank < widest_digit; ++c) {
    blank = e.drawn[c] ? 0 : blank + 1;
    if (!blank) e.to = c + 1;
  }
}

}  // namespace

void weigh_evidence(const CellPixels& pixels, Colour ink, ScreenReading& s) {
  std::vector<CellEvidence> seen(cell_count);
  int digits_seen = 0, shaped_digits = 0;      // whether the font draws shapes
  int runs_with_digits = 0, leading_runs = 0;  // whether its ink starts at its digits
  std::map<Colour, int> cells_with;            // of each colour, in cells of few colours
  int censused = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i] == 0) continue;
    const CellColours& cell = pixels[static_cast<std::size_t>(i)].at;
    CellEvidence& e = seen[static_cast<std::size_t>(i)];
    e.w = std::clamp(cells[i].columns.y - cells[i].columns.y0, 0, grid_size);
    if (look_at(cell, ink, e) != s.readings[i] || e.count != s.digits[i]) continue;
    e.used = true;
    for (int k = 0; k < e.count; ++k) {
      const Shape shape = shape_of(e, e.matches[k]);
      e.alone = e.alone || shape == Shape::alone;
      // A dot matches the 1, a bar the 4: the font is known by the others.
      if (shape == Shape::untold || e.matches[k].digit == 1 || e.matches[k].digit == 4) continue;
      ++digits_seen;
      shaped_digits += shape == Shape::shaped ? 1 : 0;
    }
    weigh_runs(e, runs_with_digits, leading_runs);
    weigh_span(e);
    if (!e.colours.few) continue;
    ++censused;
    for (const auto& entry : e.colours.counts) ++cells_with[entry.first];
  }

  // All but a few of the screen's digits bear a rule out, or it is not
  // taken; the digits that marks match are not asked.
  const auto all_but_a_few = [](int exceptions, int seen) {
    return seen >= screen_cells && exceptions <= std::max(3, seen / 20);
  };
  const bool shapes = all_but_a_few(digits_seen - shaped_digits, digits_seen);
  const bool starts = all_but_a_few(leading_runs, runs_with_digits);
  // The ground's colours and the font's stand in most cells; what lies over
  // one number in one or two.
  constexpr int rare = 2;
  for (int i = 0; i < cell_count; ++i) {
    const CellEvidence& e = seen[static_cast<std::size_t>(i)];
    if (!e.used) continue;
    int foreign = 0;
    if (censused > 2 * rare && e.colours.few) {
      const CellColours& cell = pixels[static_cast<std::size_t>(i)].at;
      for (const auto& entry : e.colours.counts) {
        if (cells_with[entry.first] > rare || entry.first == ink) continue;
        for (int r = 0; r < glyph_rows; ++r)
          for (int c = e.from; c < e.to; ++c) foreign += cell[r][c] == entry.first ? 1 : 0;
      }
    }
    const bool doubt = (shapes && (e.alone || e.gap)) || (starts && e.loose_start) || foreign >= 3;
    s.doubtful[i] = s.doubtful[i] || doubt;
  }
}
