// The families drawn as the game might: glyphs of random columns within the
// templates' rules, kept only where every digit reads alone and beside
// every other, and screens kept only where every number reads as drawn.
#include "families.h"

#include <algorithm>
#include <random>
#include <vector>

#include "picture/cells.h"
#include "picture/digits.h"

// clang-format off
const Family families[] = {
    {"ink-alone",     0, Busy::blank,     0, 1, 1, 0,  0, Layout::left},
    {"busy",          0, Busy::template_columns, 0, 0, 1, 0,  0, Layout::left},
    {"tails",         1, Busy::ink,       2, 0, 2, 0,  0, Layout::left},
    {"wide",          2, Busy::ink,       3, 1, 3, 1,  0, Layout::left, false, false, true},
    {"left-bearing",  2, Busy::ink,       0, 0, 0, 0,  0, Layout::left, false, false, false, true},
    {"full-ink",      1, Busy::full,      2, 0, 1, 0,  0, Layout::left},
    {"shaded",        1, Busy::ink,       2, 0, 2, 3,  0, Layout::left},
    {"speckled",      1, Busy::template_columns, 2, 0, 2, 2, 30, Layout::left},
    {"right-aligned", 1, Busy::ink,       1, 1, 2, 1,  0, Layout::right},
    {"anywhere",      1, Busy::template_columns, 2, 0, 2, 1,  0, Layout::anywhere},
    {"anew",          1, Busy::template_columns, 2, 0, 1, 1,  0, Layout::anywhere, true},
    {"padded",        0, Busy::ink,       1, 1, 1, 0,  0, Layout::left, false, true},
};
// clang-format on
const int family_count = sizeof families / sizeof families[0];

namespace {

// The first four of these shades serve a font, and all five are there for the ground's texture.
// The ink's own index is not among them, so neither can add ink.
constexpr std::uint8_t ink = 0x33, ground = 0x10;
constexpr std::uint8_t shade_colours[] = {0x32, 0x34, 0x35, 0x36, 0x43};
// A column is eleven characters, row 0 at the foot, so columns compare as whole strings.
const std::string blank(11, '.');

// Draws are computed from the engine's raw output, not by the standard distributions, whose
// results differ between libraries. The order of calls matters: one draw more or less changes
// everything after it for a seed.
struct Random {
  std::mt19937 engine;
  // The shift leaves 27 bits and the divisor is 2 to the 27th, so the result stays below 1 and
  // chance(0) never holds.
  double real() { return static_cast<double>(engine() >> 5) / 134217728.0; }  // [0, 1)
  int between(int low, int high) {                                            // [low, high]
    // Needs low <= high. For 1 to 9 the remainder by 9 is 0 to 8, then 1 is added.
    return low + static_cast<int>(engine() % static_cast<std::uint32_t>(high - low + 1));
  }
  bool chance(double p) { return real() < p; }
};

// The template a column matches, with the one after it, or -1.
int matches(const std::string& column, const std::string& next) {
  // The templates' order counts: the first that fits decides the digit.
  for (const Template& t : templates)
    if (column == t.column && (!t.next_blank || next == blank)) return t.digit;
  return -1;
}

// `column` is where the telling column was met, counted from the first column scanned.
struct Found {
  int digit, column;
};

// The digits a cell of these columns reads, and where, as the reader scans.
std::vector<Found> scan(std::vector<std::string> columns, int width = 70) {
  // One blank column past the width lets the last column look at its neighbour; columns beyond
  // that are cut off.
  columns.resize(static_cast<std::size_t>(width) + 1, blank);
  std::vector<Found> found;
  for (int c = 0; c < width;) {
    const int d =
        matches(columns[static_cast<std::size_t>(c)], columns[static_cast<std::size_t>(c) + 1]);
    if (d < 0) {
      ++c;
    } else {
      found.push_back({d, c});
      // Columns the advance passes over are never matched, so a glyph may hold other digits'
      // telling columns there.
      c += advance_of(d);
    }
  }
  return found;
}

// A column of ink matching no template, alone or before anything.
std::string loose(Random& rng, double p, bool top = false) {
  // Draws until a column has some ink and fits no template. Trying it before a blank column lets
  // the templates that need one count too.
  for (;;) {
    std::string c;
    for (int r = 0; r < 10; ++r) c += rng.chance(p) ? '#' : '.';
    c += top && rng.chance(0.3) ? '#' : '.';
    if (c.find('#') != std::string::npos && matches(c, blank) < 0 &&
        matches(c, std::string(11, '#')) < 0)
      return c;
  }
}

const char* template_of(int d) {
  for (const Template& t : templates)
    if (t.digit == d) return t.column;
  return "";
}

// Digit d's columns, ink only, and where its telling column stands.
std::vector<std::string> glyph_ink(Random& rng, int d, const Family& f, int& telling) {
  // With `bearing`, a draw of 0 still gives one blank column, so draws of 0, 1 and 2 give 1, 1 and
  // 2.
  const int left = rng.between(0, f.left);
  const int tail = f.widest ? f.tail : rng.between(0, f.tail);
  std::vector<std::string> columns;
  if (f.bearing)
    columns.assign(static_cast<std::size_t>(std::max(1, left)), blank);
  else
    for (int k = 0; k < left; ++k) columns.push_back(loose(rng, 0.4));
  telling = static_cast<int>(columns.size());
  columns.emplace_back(template_of(d));
  // Starts at 1 because the telling column is itself the first of the advance. The 1 keeps blanks
  // here in every family, as its template needs a blank next column.
  for (int k = 1; k < advance_of(d); ++k) {
    if (d == 1 || f.busy == Busy::blank)
      columns.push_back(blank);
    else if (f.busy == Busy::template_columns)
      columns.emplace_back(templates[rng.between(0, template_count - 1)].column);
    else if (f.busy == Busy::full)
      columns.push_back(loose(rng, 0.6));
    else
      columns.push_back(rng.chance(0.7) ? loose(rng, 0.35) : blank);
  }
  // The scan resumes at these columns, so they must match no template.
  for (int k = 0; k < tail; ++k) columns.push_back(loose(rng, 0.4, true));
  return columns;
}

// Shade on some of the ground beside the ink, in up to n colours, '1' to
// '4' for the font's shades.
std::vector<std::string> shaded(Random& rng, const std::vector<std::string>& ink_columns, int n) {
  std::vector<char> colours;
  std::vector<char> all{'1', '2', '3', '4'};
  for (int k = 0; k < n; ++k) {
    // Each colour taken is removed, so the n colours differ; n can be at most 4.
    const int at = rng.between(0, static_cast<int>(all.size()) - 1);
    colours.push_back(all[static_cast<std::size_t>(at)]);
    all.erase(all.begin() + at);
  }
  std::vector<std::string> out = ink_columns;
  const auto inked = [&](int c, int r) {
    return c >= 0 && c < static_cast<int>(ink_columns.size()) && r >= 0 && r < 11 &&
           ink_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == '#';
  };
  for (int c = 0; c < static_cast<int>(out.size()); ++c)
    for (int r = 0; r < 11; ++r) {
      char& p = out[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (p == '#' || colours.empty()) continue;
      // Only ink above, below or to either side counts, not diagonally and not shade, so shade
      // never spreads further than one pixel from the ink.
      const bool near = inked(c - 1, r) || inked(c + 1, r) || inked(c, r - 1) || inked(c, r + 1);
      if (near && rng.chance(0.5)) p = colours[static_cast<std::size_t>(rng.between(0, n - 1))];
    }
  return out;
}

// Turns shades back into '.', since the templates compare ink alone.
std::vector<std::string> ink_of(const DrawnGlyph& g) {
  std::vector<std::string> columns = g.columns;
  for (std::string& c : columns)
    std::replace_if(
        c.begin(), c.end(), [](char p) { return p != '#'; }, '.');
  return columns;
}

// Ten glyphs that read as their digits alone, after every other, and at the
// cell's edge; false where none are found.
bool family_font(Random& rng, const Family& f, DrawnFont& font) {
  // Drawn once, so all ten glyphs share one gap through every try.
  const int gap = rng.between(f.gap_low, f.gap_high);
  for (int tries = 0; tries < 500; ++tries) {
    for (int d = 0; d < 10; ++d) {
      int telling = 0;
      std::vector<std::string> columns = glyph_ink(rng, d, f, telling);
      columns.resize(columns.size() + static_cast<std::size_t>(gap), blank);
      // Shade may fall in the gap's columns too, but no column moves, so `telling` stays right.
      font.glyphs[d] = {shaded(rng, columns, f.shades), telling};
    }
    bool all = true;
    for (int a = 0; a < 10 && all; ++a) {
      const std::vector<std::string> alone = ink_of(font.glyphs[a]);
      const std::vector<Found> one = scan(alone);
      all = one.size() == 1 && one[0].digit == a && one[0].column == font.glyphs[a].telling;
      for (int b = 0; b < 10 && all; ++b) {
        // The second digit must stand at the first glyph's width plus its own telling column:
        // after 7 columns, with telling 2, at 9. A digit is paired with itself too.
        std::vector<std::string> pair = alone;
        const std::vector<std::string> second = ink_of(font.glyphs[b]);
        pair.insert(pair.end(), second.begin(), second.end());
        const std::vector<Found> two = scan(pair);
        all = two.size() == 2 && two[0].digit == a && two[0].column == font.glyphs[a].telling &&
              two[1].digit == b &&
              two[1].column == static_cast<int>(alone.size()) + font.glyphs[b].telling;
      }
    }
    if (all) return true;
  }
  // The font still holds the last failed glyphs, so the caller must try again.
  return false;
}

// Repeats until a font passes, with a new gap each time. Every font gets the same ink and shades,
// which painting relies on.
DrawnFont new_font(Random& rng, const Family& f) {
  DrawnFont font;
  font.style.name = f.name;
  font.style.anew = f.anew;
  font.ink = ink;
  std::copy(shade_colours, shade_colours + 4, font.shades);
  while (!family_font(rng, f, font)) {
  }
  return font;
}

// Cells count along the rows, six to each: cell 8 is in the bought row, its first column 532 + 2 *
// 80 = 692.
const std::int64_t row_feet[] = {gathered_row, bought_row, sold_row};

}  // namespace

DrawnScreen family_screen(const Family& f, std::uint32_t seed) {
  // The product wraps at 32 bits; the multiplier is odd, so different seeds stay different.
  Random rng{std::mt19937(seed * 2654435761u + 97)};
  // A rejected screen is begun again with a new font, the random stream running on, so the next
  // attempt differs.
  for (;;) {
    DrawnScreen d{Bitmap(1024, 768, ground), Bitmap(1024, 768, ground), {}, new_font(rng, f), {}};
    // The texture's colours, which the shades may share.
    std::uint8_t texture[3];
    std::vector<std::uint8_t> all(std::begin(shade_colours), std::end(shade_colours));
    for (std::uint8_t& c : texture) {
      const int at = rng.between(0, static_cast<int>(all.size()) - 1);
      c = all[static_cast<std::size_t>(at)];
      all.erase(all.begin() + at);
    }
    const int pad = f.padded ? rng.between(4, 7) : 0;
    bool kept = true;
    for (int i = 0; i < cell_count && kept; ++i) {
      std::string text;
      std::vector<std::string> columns;  // ink only, to scan
      std::vector<std::string> pixels;
      std::vector<DrawnFont> fonts;
      for (;;) {
        // Picks the size first, so zero and small numbers come up as often as large ones.
        const int choices[] = {0, rng.between(1, 9), rng.between(10, 999),
                               rng.between(1000, 10000000)};
        text = std::to_string(choices[rng.between(0, 3)]);
        // With a pad of 6, 420 becomes 000420; a longer number is left whole.
        if (static_cast<int>(text.size()) < pad)
          text.insert(0, static_cast<std::size_t>(pad) - text.size(), '0');
        columns.clear();
        pixels.clear();
        for (const char ch : text) {
          // In a family drawn anew, each character gets a font of its own, so neighbours were
          // never tested as a pair; only the scan of the whole cell below checks them.
          const DrawnFont glyphs = f.anew ? new_font(rng, f) : d.font;
          const DrawnGlyph& g = glyphs.glyphs[ch - '0'];
          pixels.insert(pixels.end(), g.columns.begin(), g.columns.end());
          const std::vector<std::string> ink_columns = ink_of(g);
          columns.insert(columns.end(), ink_columns.begin(), ink_columns.end());
        }
        // A number too wide for the cell's 70 columns is drawn again, which also keeps `room` from
        // going negative.
        if (columns.size() <= 70) break;
      }
      const int room = 70 - static_cast<int>(columns.size());
      const int at = f.layout == Layout::right      ? room
                     : f.layout == Layout::anywhere ? rng.between(0, room)
                                                    : 0;
      std::vector<std::string> full(static_cast<std::size_t>(at), blank);
      full.insert(full.end(), columns.begin(), columns.end());
      std::string read;
      for (const Found& found : scan(full)) read += static_cast<char>('0' + found.digit);
      // The cell's edge or a neighbour reads otherwise: another screen.
      kept = read == text;
      const std::int64_t foot = row_feet[i / 6], start = first_column + column_step * (i % 6);
      for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 70; ++c) {
          const std::uint8_t p =
              rng.chance(f.speckle / 1000.0) ? texture[rng.between(0, 2)] : ground;
          // The same pixel goes to both bitmaps, so `ground` keeps what lies under the numbers.
          d.bmp.put(foot + r, start + c, p);
          d.ground.put(foot + r, start + c, p);
        }
      for (std::size_t c = 0; c < pixels.size(); ++c)
        for (int r = 0; r < 11; ++r) {
          const char p = pixels[c][static_cast<std::size_t>(r)];
          // A '.' leaves the ground's pixel, speckles included. The screen's font gives the right
          // colours even for glyphs drawn anew.
          if (p != '.')
            d.bmp.put(foot + r, start + at + static_cast<std::int64_t>(c), colour_of(d.font, p));
        }
      d.at[i] = at;
      number_at(d.screen, i) = text;
    }
    if (kept) return d;
  }
}
