// Random fonts within the templates' rules, checked against the reader
// before use so that every clean screen reads exactly; and marks drawn as
// small pictures over the numbers.
#include "fonts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

#include "formats.h"
#include "picture/cells.h"
#include "picture/digits.h"
#include "picture/source.h"

namespace {

// A linear congruential generator whose 32-bit state wraps on overflow, which unsigned arithmetic
// allows. A seed fixes the whole sequence, so the seed in a failing test's trace is enough to draw
// the same font or screen again. Adding or removing a draw anywhere shifts everything drawn after
// it.
struct Random {
  std::uint32_t state;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short cycles, so the lowest eight are dropped
    // and 24 remain.
    return state >> 8;
  }
  // Gives 0 to n - 1. For n of zero or less it returns 0 without advancing the state.
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  bool chance(int per_cent) { return below(100) < per_cent; }
};

// Rows count upwards from the number's foot, so row 0 is the lowest. Glyphs are kept as columns,
// each a string of this length with '#' for ink, '+' for shade and '.' for ground.
constexpr int rows = 11;

// A column of ink at random in rows 0 to 9, with some ink at least.
std::string random_ink(Random& rng, int per_cent) {
  std::string column(rows, '.');
  // Draws the whole column again until it holds ink, so per_cent must be above zero or this would
  // never end. The top row, 10, is left as ground.
  while (column.find('#') == std::string::npos)
    for (int r = 0; r < rows - 1; ++r)
      column[static_cast<std::size_t>(r)] = rng.chance(per_cent) ? '#' : '.';
  return column;
}

// Shade on some of the ground next to ink, above, below or beside it.
void shade_around(std::vector<std::string>& columns, Random& rng) {
  const std::vector<std::string> before = columns;
  // Places outside the glyph and the top row count as no ink, so the caller may ask about
  // neighbours without checking bounds.
  const auto ink = [&](int c, int r) {
    return c >= 0 && c < static_cast<int>(before.size()) && r >= 0 && r < rows - 1 &&
           before[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == '#';
  };
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    for (int r = 0; r < rows - 1; ++r) {
      char& p = columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      // Only ink spreads shade: a '+' set earlier in this loop does not pass it on. The chance
      // stands last, so a number is drawn only for ground that touches ink.
      if (p == '.' && (ink(c - 1, r) || ink(c + 1, r) || ink(c, r - 1) || ink(c, r + 1)) &&
          rng.chance(35))
        p = '+';
    }
}

// Lays a glyph out from left to right: random ink, the digit's telling column, the rest of its
// body, a tail and a blank gap. A telling column is the fixed one from tight_glyphs; what
// surrounds it is random within the style.
DrawnGlyph make_glyph(int digit, const FontStyle& style, Random& rng) {
  const int advance = tight_glyphs[digit].width;
  // Left part, tail and gap share what the body leaves of 7 columns, each taking from what the one
  // before left. With a body 4 wide there are 3 to share: a left part of 2 leaves 1, and a tail of
  // 1 then leaves no gap. Ten glyphs of 7 columns just fill the 70 columns of a cell.
  int room = 7 - advance;
  const int left = rng.below(std::min(style.most_left, room) + 1);
  room -= left;
  const int tail = rng.below(std::min(style.most_tail, room) + 1);
  room -= tail;
  const int gap = rng.below(std::min(style.most_gap, room) + 1);
  DrawnGlyph g;
  for (int c = 0; c < left; ++c) g.columns.push_back(random_ink(rng, 30));
  // The left columns were pushed first, so their count is the telling column's index.
  g.telling = left;
  g.columns.emplace_back(tight_glyphs[digit].column);
  for (int c = 1; c < advance; ++c) {
    // The 1's next column holds no ink; the others are passed over.
    const bool blank = digit == 1 || !style.busy;
    g.columns.push_back(blank ? std::string(rows, '.') : random_ink(rng, 35));
  }
  for (int c = 0; c < tail; ++c) g.columns.push_back(random_ink(rng, 40));
  // Shading comes before the gap is added, so the gap stays plain ground.
  if (style.shades) shade_around(g.columns, rng);
  if (digit == 1)  // shade at most beside the 1's ink, never ink
    std::replace(g.columns[static_cast<std::size_t>(left + 1)].begin(),
                 g.columns[static_cast<std::size_t>(left + 1)].end(), '#', '+');
  for (int c = 0; c < gap; ++c) g.columns.emplace_back(rows, '.');
  return g;
}

// The glyphs' pixels in a cell, from column `at`.
void render(const std::vector<const DrawnGlyph*>& glyphs, int at, CellColours& cell) {
  // Clears the whole grid, since the glyphs cover only part of it and the caller passes a cell
  // that has no values yet. Ground is 0, ink 1 and shade 2.
  for (auto& row : cell) std::fill(std::begin(row), std::end(row), Colour{0});
  for (const DrawnGlyph* g : glyphs) {
    for (const std::string& column : g->columns) {
      // A column outside the grid is skipped, yet `at` still moves on below, so the glyphs after
      // it keep their places.
      for (int r = 0; r < rows && at >= 0 && at < grid_size; ++r)
        cell[r][at] = column[static_cast<std::size_t>(r)] == '#'   ? 1
                      : column[static_cast<std::size_t>(r)] == '+' ? 2
                                                                   : 0;
      ++at;
    }
  }
}

// Whether the reader reads these glyphs as their digits, from column `at`,
// each by its telling column.
bool reads(const std::vector<const DrawnGlyph*>& glyphs, const std::vector<int>& digits, int at) {
  CellColours cell;
  render(glyphs, at, cell);
  int count = 0;
  Match matches[grid_size];
  // The 1 is the value render writes for ink, so the two must change together.
  recognize(cell, 70, 1, &count, nullptr, matches);
  // Comparing the counts first also keeps the loop below within the matches that were filled in.
  if (count != static_cast<int>(digits.size())) return false;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // The right digit in the wrong column fails too. A glyph of 7 columns drawn from column 3 with
    // its telling column at 2 must match at 5, and the next glyph is then measured from 10.
    if (matches[k].digit != digits[k] || matches[k].column != at + glyphs[k]->telling) return false;
    for (const std::string& column : glyphs[k]->columns) at += column.empty() ? 0 : 1;
  }
  return true;
}

// Whether the glyph reads alone and beside itself and every glyph before
// it, either side.
bool fits(const DrawnFont& font, int d) {
  const DrawnGlyph* g = &font.glyphs[d];
  // Tried both at the cell's very edge and with three columns of ground before it.
  if (!reads({g}, {d}, 0) || !reads({g}, {d}, 3)) return false;
  // Glyphs after d may still be replaced, so they are left out here. Each pair is tested when the
  // later digit's turn comes, which holds only if digits are settled in rising order, as
  // random_font does.
  for (int e = 0; e <= d; ++e) {
    const DrawnGlyph* h = &font.glyphs[e];
    if (!reads({g, h}, {d, e}, 0) || !reads({h, g}, {e, d}, 0)) return false;
  }
  return true;
}

// The result indexes tables of ten glyphs, so anything but a digit throws instead of reading
// outside them.
int digit_of(char c) {
  if (c < '0' || c > '9') throw std::invalid_argument(std::string("not a digit: ") + c);
  return c - '0';
}

}  // namespace

// '1' to '4' pick one of the font's numbered shades, and whatever else is not ink gives the plain
// shade. That includes '.', so callers must deal with ground before they ask.
std::uint8_t colour_of(const DrawnFont& font, char pixel) {
  if (pixel == '#') return font.ink;
  if (pixel >= '1' && pixel <= '4') return font.shades[pixel - '1'];
  return font.shade;
}

// clang-format off
const FontStyle font_styles[] = {
    {"InkAloneBusy", true, 0, 1, 0, false, false},
    {"InkTailsSpacing", true, 2, 1, 0, false, false},
    {"ShadedTailsSpacing", true, 2, 1, 0, true, false},
    {"ShadedBodies", true, 2, 1, 2, true, false},
    {"InkBodies", false, 1, 1, 2, false, false},
    {"Tight", false, 0, 0, 0, false, false},
    {"AnewInk", true, 2, 1, 0, false, true},
    {"AnewShaded", true, 2, 1, 1, true, true},
};
// clang-format on
const int font_style_count = sizeof font_styles / sizeof font_styles[0];

// Draws all ten glyphs, then replaces those that the reader would confuse, one digit at a time.
DrawnFont random_font(const FontStyle& style, std::uint32_t seed) {
  DrawnFont font;
  font.style = style;
  font.seed = seed;
  Random rng{seed * 2654435761u + 1};
  for (int d = 0; d < 10; ++d) font.glyphs[d] = make_glyph(d, style, rng);
  // Such a font draws new glyphs for each number, so paint_drawn checks them there; these ten
  // serve only where a width is wanted.
  if (style.anew) return font;
  for (int d = 0; d < 10; ++d) {
    // Only glyph d is redrawn, so the digits settled before it remain valid. A style that leaves
    // no room for a readable glyph ends in an exception after about a thousand tries, not in an
    // endless loop.
    for (int tries = 0; !fits(font, d); ++tries) {
      if (tries > 1000) throw std::runtime_error(std::string("no glyph fits: ") + style.name);
      font.glyphs[d] = make_glyph(d, style, rng);
    }
  }
  return font;
}

DrawnFont legible_drawn() {
  DrawnFont font;
  font.style = {"Legible"};
  for (int d = 0; d < 10; ++d) {
    DrawnGlyph& g = font.glyphs[d];
    for (int c = 0; c < legible_width; ++c) {
      std::string column(rows, '.');
      for (int r = 0; r < legible_height; ++r) {
        // The table lists its rows from the top while columns here start at the foot, hence the
        // flip: r = 0 takes the table's last row. Rows above legible_height stay ground.
        const char stroke = legible_glyphs[d].rows[legible_height - 1 - r][c];
        column[static_cast<std::size_t>(r)] = stroke == '#' ? '#' : stroke == '+' ? '+' : '.';
      }
      g.columns.push_back(column);
    }
    g.telling = static_cast<int>(telling_column(static_cast<char>('0' + d), legible_font));
    // The gap is stored as part of the glyph, so numbers are spaced by laying glyphs side by side.
    for (int c = 0; c < legible_font.gap; ++c) g.columns.emplace_back(rows, '.');
  }
  return font;
}

// Paints the digits with `row` as their foot and returns the column after the last glyph, gap
// included. Throws on a character that is not a digit.
std::int64_t paint_drawn(Bitmap& bmp, std::int64_t row, std::int64_t column,
                         const std::string& digits, DrawnFont& font) {
  std::vector<DrawnGlyph> anew;
  std::vector<int> values;
  for (const char c : digits) values.push_back(digit_of(c));
  if (font.style.anew) {
    // Drawn afresh until the reader reads them, as the game's own would.
    Random rng{font.seed ^ static_cast<std::uint32_t>(row * 7919 + column * 104729)};
    // The generator above is seeded from the font and the place, so the same number painted at the
    // same place comes out the same. When a try fails the whole number is drawn again, not one
    // glyph.
    for (int tries = 0;; ++tries) {
      if (tries > 1000) throw std::runtime_error("no glyphs fit");
      anew.clear();
      for (const int d : values) anew.push_back(make_glyph(d, font.style, rng));
      std::vector<const DrawnGlyph*> glyphs;
      // Pointers are taken only once all glyphs are in the vector, as a later push_back could move
      // them.
      for (const DrawnGlyph& g : anew) glyphs.push_back(&g);
      if (reads(glyphs, values, 0)) break;
    }
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    const DrawnGlyph& g = font.style.anew ? anew[k] : font.glyphs[values[k]];
    for (const std::string& col : g.columns) {
      for (int r = 0; r < rows; ++r) {
        const char p = col[static_cast<std::size_t>(r)];
        // Ground is not painted, so whatever lies beneath shows through, even a neighbouring glyph
        // that this one overlaps.
        if (p != '.') bmp.put(row + r, column, colour_of(font, p));
      }
      ++column;
    }
  }
  return column;
}

Screen random_screen(std::uint32_t seed) {
  Random rng{seed * 747796405u + 7};
  // Some screens' numbers are rich in the digits that marks match.
  const bool rich = rng.chance(50);
  Screen screen;
  for (ScreenRow* row : {&screen.gathered, &screen.bought, &screen.sold}) {
    for (std::string& number : *row) {
      // Numbers have 1 to 10 digits, with single digits made more frequent. Ten digits can exceed
      // 32 bits, which is why the tests compare against the wrapped value.
      const int length = rng.chance(15) ? 1 : 1 + rng.below(10);
      // The only way to get a number that starts with 0: longer ones, and the single digits that
      // pass here, have a leading 0 replaced below.
      if (length == 1 && rng.chance(50)) {
        number = "0";
        continue;
      }
      number.clear();
      for (int k = 0; k < length; ++k) {
        // On a rich screen a digit after the first is 1, 0 or 4 about 72 times in 100: 60 from
        // this pick and 30 per cent of the other 40.
        int d = rich && rng.chance(60) ? "104"[rng.below(3)] - '0' : rng.below(10);
        if (k == 0 && d == 0) d = 1 + rng.below(9);
        number += static_cast<char>('0' + d);
      }
    }
  }
  return screen;
}

// Cells 0 to 5 are gathered, 6 to 11 bought and 12 to 17 sold, so cell 8 is the third number
// bought.
std::string& number_at(Screen& s, int cell) {
  ScreenRow& row = cell < 6 ? s.gathered : cell < 12 ? s.bought : s.sold;
  return row[static_cast<std::size_t>(cell % 6)];
}

const std::string& number_at(const Screen& s, int cell) {
  // The cast only lets both forms share one body; nothing is written, and the result is const
  // again.
  return number_at(const_cast<Screen&>(s), cell);
}

namespace {

// Indexed by cell / 6, so the order must match the rows in number_at.
const std::int64_t row_feet[] = {gathered_row, bought_row, sold_row};

std::int64_t cell_column(int cell) {
  return first_column + column_step * (cell % 6);
}

// The columns the number's glyphs take, spacing and all.
std::int64_t drawn_width(const std::string& number, const DrawnFont& font) {
  std::int64_t w = 0;
  for (const char c : number)
    w += static_cast<std::int64_t>(font.glyphs[digit_of(c)].columns.size());
  return w;
}

// A small picture: rows from the top, each character a colour: '#' the
// mark's colour, 'o' its outline, ' ' untouched.
using Picture = std::vector<std::string>;

void stamp(Bitmap& bmp, const Picture& p, std::int64_t top_row, std::int64_t left,
           std::uint8_t colour, std::uint8_t outline) {
  for (std::size_t y = 0; y < p.size(); ++y)
    for (std::size_t x = 0; x < p[y].size(); ++x) {
      const char ch = p[y][x];
      if (ch == ' ') continue;
      // Pictures are listed from the top while the bitmap's rows count upwards, so each line goes
      // one row lower. Any character but ' ' and 'o' takes the main colour.
      bmp.put(top_row - static_cast<std::int64_t>(y), left + static_cast<std::int64_t>(x),
              ch == 'o' ? outline : colour);
    }
}

// clang-format off
const Picture separators[] = {
    {"#", "#", "#"},                               // a comma's stroke, below the foot
    {"##", "##", " #", "# "},                      // a comma
    {"#", "#"},                                    // an apostrophe
    {" # ", "###", " # "},                         // a plus
    {"# #", " # ", "# #"},                         // an x
    {"#   #", "   # ", "  #  ", " #   ", "#   #"}, // a percent
    {"##", "##"},                                  // a full stop
    {"###"},                                       // a minus
    {"#  ", "#  ", "# #", "## ", "# #"},           // a k
    {"     ", "## # ", "# # #", "# # #", "# # #"}, // an m
    {" ##", "# #", "###", "#  ", " ##"},           // an e
    {" #", "# ", "# ", "# ", " #"},                // a bracket
};
// The Cursor mark picks among these by a fixed count of four, so a picture added here must be
// counted there too.
const Picture cursors[] = {
    // the pointer
    {"o", "oo", "o#o", "o##o", "o###o", "o####o", "o#####o", "o######o", "o#######o",
     "o#####ooo", "o##o##o", "o#o o##o", "oo  o##o", "o    o##o", "     o##o", "      oo"},
    // the hand
    {"  oo", " o##o", " o##o", " o##ooo", " o##o##ooo", "oo##o##o##o", "o#o#######o",
     "o#########o", " o########o", "  o######o", "   o#####o", "   oooooo"},
    // the hourglass
    {"ooooooooo", "o#######o", " o#####o", "  o###o", "   o#o", "   o#o", "  o###o",
     " o#####o", "o#######o", "ooooooooo"},
    // the I-beam
    {"## ##", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ",
     "  #  ", "## ##"},
};
// clang-format on

struct Place {
  int cell;
  std::int64_t foot, start, end;  // the number's foot and columns
};

// Picks a cell at random and gives where its number stands, `end` being one past the last glyph's
// gap.
Place place(const DrawnScreen& d, Random& rng) {
  const int cell = rng.below(cell_count);
  const std::int64_t start = cell_column(cell) + d.at[cell];
  return {cell, row_feet[cell / 6], start, start + drawn_width(number_at(d.screen, cell), d.font)};
}

// The colour of a mark: black, white, the ink or the font's shade.
std::uint8_t mark_colour(int k, const DrawnFont& font) {
  const std::uint8_t colours[] = {0x00, 0xff, font.ink, font.shade};
  return colours[k % 4];
}

// The ground's pixel under a place.
std::uint8_t ground_at(const DrawnScreen& d, std::int64_t row, std::int64_t column) {
  return d.ground.pixels[static_cast<std::size_t>(row * d.ground.stride() + column)];
}

// Ends are exclusive and the border lies inside the rectangle. A border of 0 gives no edge, and
// without `filled` the inside is left as it was.
void fill(Bitmap& bmp, std::int64_t r0, std::int64_t r1, std::int64_t c0, std::int64_t c1,
          std::uint8_t fill_colour, int border, std::uint8_t border_colour, bool filled) {
  for (std::int64_t r = r0; r < r1; ++r)
    for (std::int64_t c = c0; c < c1; ++c) {
      const bool edge = r < r0 + border || r >= r1 - border || c < c0 + border || c >= c1 - border;
      if (edge)
        bmp.put(r, c, border_colour);
      else if (filled)
        bmp.put(r, c, fill_colour);
    }
}

// The cell's number painted again on its ground, each glyph where `where`
// moves it.
void repaint(DrawnScreen& d, int cell,
             const std::function<std::pair<int, int>(std::size_t)>& where) {
  const std::int64_t foot = row_feet[cell / 6], start = cell_column(cell);
  // The cell is first put back to bare ground, since glyphs are painted without their ground and
  // the old ones would show beside the moved ones.
  for (std::int64_t r = foot; r < foot + 11; ++r)
    for (std::int64_t c = start; c < start + 70; ++c) d.bmp.put(r, c, ground_at(d, r, c));
  std::int64_t column = start + d.at[cell];
  const std::string& number = number_at(d.screen, cell);
  for (std::size_t k = 0; k < number.size(); ++k) {
    const auto [up, left] = where(k);
    const std::int64_t width =
        static_cast<std::int64_t>(d.font.glyphs[digit_of(number[k])].columns.size());
    paint_drawn(d.bmp, foot + up, column - left, number.substr(k, 1), d.font);
    // Moves on by the glyph's own width whatever `where` said, so moving one digit does not push
    // those after it.
    column += width;
  }
}

}  // namespace

DrawnScreen draw_screen(const Screen& screen, const DrawnFont& font, std::uint8_t ground) {
  // Two bitmaps start alike: the first is painted and marked, the second stays bare so that
  // repaint, the Pixel mark and drawn_exactly can tell what the ground was. The offsets in `at`
  // start at zero.
  DrawnScreen d{Bitmap(1024, 768, ground), Bitmap(1024, 768, ground), screen, font, {}};
  for (int i = 0; i < cell_count; ++i)
    paint_drawn(d.bmp, row_feet[i / 6], cell_column(i), number_at(screen, i), d.font);
  return d;
}

Bitmap drawn_screen(const Screen& screen, DrawnFont& font, std::uint8_t ground) {
  return draw_screen(screen, font, ground).bmp;
}

Bitmap shifted(const Bitmap& bmp, int columns, std::uint8_t ground) {
  Bitmap out(bmp.width, bmp.height, ground);
  for (std::int64_t r = 0; r < bmp.rows(); ++r)
    for (std::int64_t c = 0; c < bmp.width; ++c) {
      // Positive `columns` move the picture right. With 3, column 10 takes what was in 7, and
      // columns 0 to 2 become ground. What passes the edge is lost and does not come round the
      // other side.
      const std::int64_t from = c - columns;
      if (from >= 0 && from < bmp.width)
        out.put(r, c, bmp.pixels[static_cast<std::size_t>(r * bmp.stride() + from)]);
    }
  return out;
}

// Each entry paints one mark on d.bmp and leaves the screen's numbers and ground as they were,
// since outcome_of needs both. Each seeds its own generator, so a mark does not depend on the
// kinds before it.
const std::vector<MarkKind> mark_kinds = {
    {"Separator",
     [](DrawnScreen& d, std::uint32_t seed) {
       Random rng{seed};
       Bitmap& b = d.bmp;
       const DrawnFont& f = d.font;
       const Place p = place(d, rng);
       const Picture& pic = separators[rng.below(static_cast<int>(std::size(separators)))];
       const int how = rng.below(3);  // ink, shade, or ink outlined in the shade
       // Anywhere from the number's first column to three past its end, so marks also fall between
       // digits and just after the last.
       const std::int64_t column = p.start + rng.below(static_cast<int>(p.end - p.start) + 4);
       stamp(b, pic, p.foot + rng.below(8) - 1, column, how == 1 ? f.shade : f.ink, f.shade);
       // '+' has no meaning of its own to stamp: it paints a single pixel in the first colour
       // given, here the shade.
       if (how == 2) stamp(b, {"+"}, p.foot + rng.below(8), column + 3, f.shade, f.shade);
     }},
    {"Cursor",
     [](DrawnScreen& d, std::uint32_t seed) {
       Random rng{seed};
       const Place p = place(d, rng);
       const Picture& pic = cursors[rng.below(4)];
       const std::int64_t column = p.start + rng.below(static_cast<int>(p.end - p.start) + 4) - 3;
       // The row given is the picture's top, 2 to 15 rows above the foot, and the picture hangs
       // down from it, so it may cover the number wholly, in part or not at all.
       stamp(d.bmp, pic, p.foot + rng.below(14) + 2, column, mark_colour(rng.below(4), d.font),
             mark_colour(rng.below(4), d.font));
     }},
    {"Cover",
     [](DrawnScreen& d, std::uint32_t seed) {
       Random rng{seed};
       const Place p = place(d, rng);
       // Part of a cell, a cell, several cells or a whole row.
       const int span = rng.below(4);
       std::int64_t c0 = p.start + rng.below(static_cast<int>(p.end - p.start) + 1),
                    c1 = c0 + 3 + rng.below(30);
       if (span == 1) c0 = p.start - rng.below(4), c1 = p.start + 70 + rng.below(4);
       // Widths of 160, 240 or 320 columns, enough to reach over more than one cell.
       if (span == 2) c1 = c0 + 80 * (2 + rng.below(3));
       // From four columns before the row's first cell to four past the last one's 70.
       if (span == 3) c0 = first_column - 4, c1 = first_column + 5 * column_step + 74;
       const std::int64_t r0 = p.foot + rng.below(11) - 2, r1 = r0 + 2 + rng.below(12);
       const int kind = rng.below(4);  // tooltip, outline, highlight, window
       const std::uint8_t colours[] = {0xf0, 0x00, 0x60, 0xd0};
       // The highlight has no border, and the outline has nothing inside, so the number may still
       // show through it.
       fill(d.bmp, r0, r1, c0, c1, colours[kind], kind == 2 ? 0 : 1,
            kind == 1 ? mark_colour(rng.below(4), d.font) : 0x00, kind != 1);
     }},
    {"DigitMoved",
     [](DrawnScreen& d, std::uint32_t seed) {
       Random rng{seed};
       const Place p = place(d, rng);
       const std::size_t k = static_cast<std::size_t>(
           rng.below(static_cast<int>(number_at(d.screen, p.cell).size())));
       const int up = rng.chance(50) ? 1 : -1;
       // Only digit k moves, one row up or down; the others are painted where they stood.
       repaint(d, p.cell, [=](std::size_t j) { return std::pair<int, int>(j == k ? up : 0, 0); });
     }},
    {"DigitsTooClose",
     [](DrawnScreen& d, std::uint32_t seed) {
       Random rng{seed};
       Place p = place(d, rng);
       // Closing up needs two digits. After 50 vain tries the screen is left unmarked, which
       // outcome_of simply sees as unchanged.
       for (int tries = 0; number_at(d.screen, p.cell).size() < 2 && tries < 50; ++tries)
         p = place(d, rng);
       const std::size_t n = number_at(d.screen, p.cell).size();
       if (n < 2) return;
       // From 1 to n - 1, as the first digit has none before it to come closer to.
       const std::size_t k = 1 + static_cast<std::size_t>(rng.below(static_cast<int>(n) - 1));
       // One column too close, or closer still, till two share a column.
       const int closer = 1 + rng.below(3);
       // Digit k and all after it move together, so just one gap narrows. In the example's font,
       // with two blank columns after each glyph, 1 leaves one blank, 2 leaves none and 3 makes
       // the glyphs share a column.
       repaint(d, p.cell,
               [=](std::size_t j) { return std::pair<int, int>(0, j >= k ? closer : 0); });
     }},
    {"Pixel",
     [](DrawnScreen& d, std::uint32_t seed) {
       Random rng{seed};
       const Place p = place(d, rng);
       const std::int64_t row = p.foot + rng.below(11);
       const std::int64_t column = p.start + rng.below(static_cast<int>(p.end - p.start) + 4) - 1;
       // The ground's colour rubs a pixel out instead of adding one. The colour picked may be the
       // one already there, and then nothing changes.
       const std::uint8_t colours[] = {d.font.ink, d.font.shade, ground_at(d, row, column), 0x00};
       d.bmp.put(row, column, colours[rng.below(4)]);
     }},
};

ScreenReading read_screen_of(const Bitmap& bmp, bool png) {
  // The bytes stay in a local because the source is given a pointer to them and must not outlive
  // them.
  const std::string file = png ? png_file(bmp) : bmp.file();
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  return PictureReader().read(source, "p");
}

namespace {

// Whether the cell, as marked, is the font's drawing of what it reads, its
// first glyph from any column, on the screen's own ground.
bool drawn_exactly(const Bitmap& marked, const DrawnScreen& d, int cell, Reading reading,
                   int digits) {
  // A font drawn anew has no fixed glyphs to compare with, and a negative reading is not written
  // as digits alone, so neither can be excused as exact.
  if (reading < 0 || d.font.style.anew) return false;
  std::string number = std::to_string(reading);
  // A reading of 7 from three digits is compared as "007", since the zeros were drawn too.
  if (digits > static_cast<int>(number.size()))  // zeros before it
    number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
  std::vector<const std::string*> columns;
  for (const char c : number)
    for (const std::string& column : d.font.glyphs[digit_of(c)].columns) columns.push_back(&column);
  const std::int64_t foot = row_feet[cell / 6], start = cell_column(cell);
  const auto width = static_cast<std::int64_t>(columns.size());
  // Starts left of the cell and ends at its right edge, so glyphs cut off at either side are tried
  // as well.
  for (std::int64_t at = -width; at <= 70; ++at) {
    bool same = true;
    for (std::int64_t c = 0; c < 70 && same; ++c)
      for (std::int64_t r = 0; r < 11 && same; ++r) {
        const std::size_t i = static_cast<std::size_t>((foot + r) * marked.stride() + start + c);
        const char p =
            c >= at && c < at + width
                ? (*columns[static_cast<std::size_t>(c - at)])[static_cast<std::size_t>(r)]
                : '.';
        // Where the number draws nothing, the pixel must equal the bare ground, so one stray pixel
        // within the cell's 70 by 11 makes this position fail.
        same = marked.pixels[i] == (p == '.' ? d.ground.pixels[i] : colour_of(d.font, p));
      }
    if (same) return true;
  }
  return false;
}

}  // namespace

// True when `read` is the cell's number with one digit dropped, and a neighbour of that digit
// appears in no other cell with a digit on the side facing the loss. For "123" read as "13", it
// asks whether another cell has a 1 with a digit after it and a 3 with one before it; if either is
// missing, this is true.
bool lost_beside_a_lone_part(const Screen& s, int cell, const std::string& read) {
  const std::string& number = number_at(s, cell);
  const auto shown_elsewhere = [&](char d, bool before) {
    for (int i = 0; i < cell_count; ++i) {
      const std::string& n = number_at(s, i);
      if (i == cell) continue;
      for (std::size_t k = 0; k < n.size(); ++k)
        if (n[k] == d && (before ? k > 0 : k + 1 < n.size())) return true;
    }
    return false;
  };
  for (std::size_t k = 0; k < number.size(); ++k) {
    // Each position is tried, as equal digits allow more than one: "1123" gives "123" by losing
    // either 1, and their neighbours differ.
    if (std::string(number).erase(k, 1) != read) continue;
    if ((k > 0 && !shown_elsewhere(number[k - 1], false)) ||
        (k + 1 < number.size() && !shown_elsewhere(number[k + 1], true)))
      return true;
  }
  return false;
}

// Compares a marked screen with the clean reading of the same screen, not with the numbers it was
// drawn from, and sorts each changed cell by whether the change can be excused.
Outcome outcome_of(const Bitmap& marked, const ScreenReading& clean, const DrawnScreen& drawn,
                   bool png) {
  const ScreenReading s = read_screen_of(marked, png);
  Outcome o;
  o.read = s.read;
  o.warned = !s.messages.empty();
  // A refused screen has no readings to compare, so it counts as neither changed nor silent.
  if (!s.read) return o;
  for (int i = 0; i < cell_count; ++i) {
    // The digit count is compared too, as a 7 turned into 07 has the same value and would pass
    // unseen.
    if (s.readings[i] == clean.readings[i] && s.digits[i] == clean.digits[i]) continue;
    o.changed = true;
    // Such a cell still counts as changed, but it is no silent misreading, so it is not looked at
    // further.
    if (!cell_read(s, i)) continue;
    if (drawn_exactly(marked, drawn, i, s.readings[i], s.digits[i])) {
      o.exact = true;
    } else if (lost_beside_a_lone_part(drawn.screen, i, std::to_string(s.readings[i]))) {
      o.alone = true;
    } else if (!o.silent) {
      // Reached only when neither excuse holds. The first such cell is kept for the test's
      // message; later ones do not replace it.
      o.silent = true;
      o.silent_cell = i;
    }
  }
  return o;
}
