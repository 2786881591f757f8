// Every rule of the weighing, pinned: a picture it must leave alone and a
// mark it must name with its reason, and where it has a bound, a picture on
// either side of it. The example's screen in the example's font, unless a
// case says otherwise; the sold stone's 250 (cell 14) takes most marks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.h"
#include "fonts.h"
#include "picture/cells.h"
#include "picture/digits.h"
#include "reading/screen.h"

namespace {

// A reason by name, for the tests' output.
std::string name(Doubt why) {
  const char* const names[] = {"none",      "colour",  "ink",     "mark",  "glyph", "cut",
                               "too_close", "too_far", "spacing", "moved", "zero"};
  return names[static_cast<int>(why)];
}

constexpr std::uint8_t ground = 0x1c;

std::int64_t left_of(int cell) {
  return first_column + column_step * (cell % 6);
}

std::int64_t foot_of(int cell) {
  const std::int64_t feet[] = {gathered_row, bought_row, sold_row};
  return feet[cell / 6];
}

// The column after a number of the example's font, where the next glyph
// would start.
std::int64_t end_of(const Screen& s, int cell) {
  return left_of(cell) + 7 * static_cast<std::int64_t>(number_at(s, cell).size());
}

std::int64_t telling_of(char digit) {
  return legible_drawn().glyphs[digit - '0'].telling;
}

DrawnScreen example(const Screen& s = sample_screen) {
  return draw_screen(s, legible_drawn(), ground);
}

Bitmap clean() {
  return example().bmp;
}

void dot(Bitmap& b, int cell, std::int64_t column, int row, std::uint8_t colour) {
  b.put(foot_of(cell) + row, column, colour);
}

// The number painted again, glyph by glyph, from `at(k)` columns into the
// cell; glyphs where `at` gives a negative column are left out.
Bitmap repainted(int cell, const std::function<int(std::size_t)>& at,
                 const Screen& s = sample_screen) {
  DrawnScreen d = example(s);
  paint_over_cell(d.bmp, foot_of(cell), left_of(cell), ground);
  DrawnFont font = legible_drawn();
  const std::string& number = number_at(s, cell);
  for (std::size_t k = 0; k < number.size(); ++k)
    if (at(k) >= 0)
      paint_drawn(d.bmp, foot_of(cell), left_of(cell) + at(k), number.substr(k, 1), font);
  return d.bmp;
}

Screen with(std::initializer_list<std::pair<int, const char*>> numbers) {
  Screen s = sample_screen;
  for (const auto& [cell, number] : numbers) number_at(s, cell) = number;
  return s;
}

// The example's screen with no 1 but in 31200 and 1200, its gathered wood
// 2222222221.
Screen with_two_other_ones() {
  return with({{0, "2222222221"}, {3, "2204320"}, {16, "25000"}});
}

// Scattered pixels of two colours, neither the ink nor a shade of the font,
// in every cell.
Bitmap speckled(Bitmap b) {
  std::uint32_t seed = 7;
  for (int i = 0; i < cell_count; ++i)
    for (int r = 0; r < 11; ++r)
      for (int c = 0; c < 70; ++c) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t roll = (seed >> 8) % 100;
        const std::int64_t row = foot_of(i) + r, column = left_of(i) + c;
        if (roll < 2 && b.pixels[static_cast<std::size_t>(row * b.stride() + column)] == ground)
          b.put(row, column, roll == 0 ? 0x60 : 0x90);
      }
  return b;
}

// A shade tick in column `column` of each cell given, rows 0 to 10.
Bitmap ticked(Bitmap b, const std::vector<int>& in, std::int64_t column) {
  for (const int i : in)
    for (int r = 0; r < 11; ++r) b.put(foot_of(i) + r, left_of(i) + column, 0x34);
  return b;
}

std::vector<int> all_cells() {
  std::vector<int> all;
  for (int i = 0; i < cell_count; ++i) all.push_back(i);
  return all;
}

// A screen in a font drawn anew, which tells no parts, with an ink pixel
// `after` columns past the last telling column of the gathered wood.
Bitmap anew_with_ink_after(int after) {
  FontStyle style = font_styles[6];  // AnewInk
  DrawnScreen d = draw_screen(sample_screen, random_font(style, 3), ground);
  CellColours cell;
  for (int r = 0; r < glyph_rows; ++r)
    for (int c = 0; c < grid_size; ++c)
      cell[r][c] = c < 70 ? d.bmp.pixels[static_cast<std::size_t>(
                                (foot_of(0) + r) * d.bmp.stride() + left_of(0) + c)]
                          : no_colour;
  int digits = 0;
  Match matches[grid_size];
  recognize(cell, 70, 0x33, &digits, nullptr, matches);
  dot(d.bmp, 0, left_of(0) + matches[digits - 1].column + after, 5, 0x33);
  return d.bmp;
}

struct RuleCase {
  const char* name;
  std::function<Bitmap()> picture;
  std::map<int, Doubt> doubted;  // every other cell is left alone
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

const RuleCase rule_cases[] = {
    {"CleanScreen", clean, {}},
    // Ink, or a mark, or a colour, where no glyph reaches.
    {"InkBeyondANumber",
     [] {
       Bitmap b = clean();
       dot(b, 14, left_of(14) + 40, 3, 0x33);
       return b;
     },
     {{14, Doubt::ink}}},
    // On a ground that shows nothing far from the ink, one pixel of the
    // font's shade is a mark.
    {"OneShadePixelBeyondANumber",
     [] {
       Bitmap b = clean();
       dot(b, 14, end_of(sample_screen, 14) + 3, 5, 0x34);
       return b;
     },
     {{14, Doubt::mark}}},
    // Among a texture's stray pixels, one is not; three are.
    {"OneShadePixelOnATexture",
     [] {
       Bitmap b = speckled(clean());
       dot(b, 14, end_of(sample_screen, 14) + 3, 5, 0x34);
       return b;
     },
     {}},
    {"ThreeShadePixelsOnATexture",
     [] {
       Bitmap b = speckled(clean());
       for (int r = 4; r <= 6; ++r) dot(b, 14, end_of(sample_screen, 14) + 3, r, 0x34);
       return b;
     },
     {{14, Doubt::mark}}},
    {"TwoShadePixelsOnATexture",
     [] {
       Bitmap b = speckled(clean());
       for (int r = 4; r <= 5; ++r) dot(b, 14, end_of(sample_screen, 14) + 3, r, 0x34);
       return b;
     },
     {}},
    {"TextureAlone", [] { return speckled(clean()); }, {}},
    // A colour that three cells show far from their ink is the ground's
    // texture, and nothing is weighed in it, beside a number as anywhere.
    {"ColourFarFromTheInkInThreeCells",
     [] {
       Bitmap b = clean();
       for (const int i : {12, 14, 17}) dot(b, i, left_of(i) + 45, 8, 0x90);
       for (int r = 4; r <= 6; ++r) dot(b, 14, end_of(sample_screen, 14) + 3, r, 0x90);
       return b;
     },
     {}},
    // Far from the ink in two cells, a colour is laid over them, as near it.
    {"ColourFarFromTheInkInTwoCells",
     [] {
       Bitmap b = clean();
       for (const int i : {12, 14}) dot(b, i, left_of(i) + 45, 8, 0x90);
       for (int r = 4; r <= 6; ++r) dot(b, 14, end_of(sample_screen, 14) + 3, r, 0x90);
       return b;
     },
     {{14, Doubt::colour}}},
    // A colour two cells show is laid over them; one that three show is
    // the screen's, and a mark where no glyph is.
    {"ColourInTwoCells",
     [] {
       Bitmap b = clean();
       for (const int i : {14, 16})
         for (int r = 4; r <= 6; ++r) dot(b, i, end_of(sample_screen, i) + 3, r, 0xe0);
       return b;
     },
     {{14, Doubt::colour}, {16, Doubt::colour}}},
    {"ColourInThreeCells",
     [] {
       Bitmap b = clean();
       for (const int i : {13, 14, 16})
         for (int r = 4; r <= 6; ++r) dot(b, i, end_of(sample_screen, i) + 3, r, 0xe0);
       return b;
     },
     {{13, Doubt::mark}, {14, Doubt::mark}, {16, Doubt::mark}}},
    // What every cell draws in one column beside its numbers is the
    // screen's own; in two cells it is not.
    {"TickInEveryCell", [] { return ticked(example(with({})).bmp, all_cells(), 66); }, {}},
    {"TickNearLongNumbersInEveryCell",
     [] {
       Screen s;
       for (int i = 0; i < cell_count; ++i) number_at(s, i) = std::to_string(1234567 + 1111 * i);
       return ticked(example(s).bmp, all_cells(), 50);
     },
     {}},
    {"TickNearLongNumbersInTwoCells",
     [] {
       Screen s;
       for (int i = 0; i < cell_count; ++i) number_at(s, i) = std::to_string(1234567 + 1111 * i);
       return ticked(example(s).bmp, {2, 9}, 50);
     },
     {{2, Doubt::mark}, {9, Doubt::mark}}},
    // A digit drawn otherwise than the screen's others: a full stop after
    // 250, where the font's 1 would tell its digit, reads as a 1. Shown
    // after two numbers, the dot is a second way of drawing the 1, and no 1
    // can be trusted.
    {"DotAfterANumber",
     [] {
       Bitmap b = clean();
       dot(b, 14, end_of(sample_screen, 14) + telling_of('1'), 0, 0x33);
       return b;
     },
     {{14, Doubt::glyph}}},
    {"DotAfterTwoNumbers",
     [] {
       Bitmap b = clean();
       for (const int i : {13, 14}) dot(b, i, end_of(sample_screen, i) + telling_of('1'), 0, 0x33);
       return b;
     },
     {{0, Doubt::glyph},
      {1, Doubt::glyph},
      {3, Doubt::glyph},
      {6, Doubt::glyph},
      {13, Doubt::glyph},
      {14, Doubt::glyph},
      {16, Doubt::glyph}}},
    // A dotted underline after a number: its dots read as 1s, two columns
    // apart where the screen's own 1s stand seven. 7292 and six dots wrap
    // past the counter's 2^31.
    {"ThreeDotsAfterASeven",
     [] {
       const Screen s = with({{12, "7"}});
       Bitmap b = example(s).bmp;
       for (int k = 0; k < 3; ++k) dot(b, 12, end_of(s, 12) + 2 * k, 0, 0x33);
       return b;
     },
     {{12, Doubt::too_close}}},
    {"SixDotsAfter7292",
     [] {
       const Screen s = with({{12, "7292"}});
       Bitmap b = example(s).bmp;
       for (int k = 0; k < 6; ++k) dot(b, 12, end_of(s, 12) + 2 * k, 0, 0x33);
       return b;
     },
     {{12, Doubt::too_close}}},
    // The cell's edge cuts a glyph's strokes: ten 1s fill the gathered
    // wood's cell, moved four columns to the right.
    {"GlyphCutByTheEdge",
     [] {
       return shifted(example(with({{0, "1111111111"}})).bmp, 4, ground);
     },
     {{0, Doubt::cut}}},
    // What a glyph draws where the cell's edge cuts an occurrence of it is
    // told by two other occurrences, and not by one: a 1 that ends ten
    // digits, moved four columns to the right, on a screen of two other 1s
    // or one.
    {"CutGlyphTwoOthersShow",
     [] { return shifted(example(with_two_other_ones()).bmp, 4, ground); },
     {{0, Doubt::cut}}},
    {"CutGlyphOneOtherShows",
     [] {
       Screen s = with_two_other_ones();
       number_at(s, 6) = "2200";
       return shifted(example(s).bmp, 4, ground);
     },
     {}},
    // Numbers that end alike, right-aligned in their cells: one that ends
    // elsewhere has lost its last glyph.
    {"LastGlyphPaintedOutOfRightAlignedNumbers",
     [] {
       Screen s = sample_screen;
       DrawnScreen d = example(Screen{});
       DrawnFont font = legible_drawn();
       for (int i = 0; i < cell_count; ++i) {
         std::string number = number_at(s, i);
         const std::int64_t at = left_of(i) + 70 - 7 * static_cast<std::int64_t>(number.size());
         if (i == 3) number.pop_back();  // 1204310 without its 0
         paint_drawn(d.bmp, foot_of(i), at, number, font);
       }
       return d.bmp;
     },
     {{3, Doubt::moved}}},
    // Three numbers of three lengths that start alike tell where numbers
    // start: five numbers, three from the cells' first column, beside lone
    // 5s, which tell no start of their own.
    {"ThreeNumbersStartAlike",
     [] {
       Screen fives;
       for (int i = 0; i < cell_count; ++i) number_at(fives, i) = i < 5 ? "" : "5";
       DrawnScreen d = example(fives);
       DrawnFont font = legible_drawn();
       const std::pair<int, std::pair<int, const char*>> numbers[] = {
           {0, {0, "11"}}, {1, {0, "111"}}, {2, {0, "1111"}}, {3, {20, "11"}}, {4, {30, "11"}}};
       for (const auto& [i, at] : numbers)
         paint_drawn(d.bmp, foot_of(i), left_of(i) + at.first, at.second, font);
       return d.bmp;
     },
     {{3, Doubt::moved}, {4, Doubt::moved}}},
    // Digits closer, or further apart, than the screen sets them.
    {"DigitTooClose",
     [] {
       return repainted(3,
                        [](std::size_t k) { return 7 * static_cast<int>(k) - (k >= 3 ? 2 : 0); });
     },
     {{3, Doubt::too_close}}},
    {"GlyphPaintedOutInTheMiddle",
     [] {
       return repainted(
           0, [](std::size_t k) { return k == 4 ? -1 : 7 * static_cast<int>(k); },
           with({{0, "1111111111"}}));
     },
     {{0, Doubt::too_far}}},
    // Where the numbers start alike, one that starts elsewhere has lost
    // its first glyph: 184500 read as 84500.
    {"FirstGlyphPaintedOut",
     [] {
       return repainted(0, [](std::size_t k) { return k == 0 ? -1 : 7 * static_cast<int>(k); });
     },
     {{0, Doubt::moved}}},
    // Zeros before a number are the screen's way where three numbers show
    // them; fewer, each is a deviation.
    {"ZeroBeforeANumber",
     [] {
       return example(with({{12, "0123"}})).bmp;
     },
     {{12, Doubt::zero}}},
    {"ZerosBeforeTwoNumbers",
     [] {
       return example(with({{12, "0123"}, {15, "045"}})).bmp;
     },
     {{12, Doubt::zero}, {15, Doubt::zero}}},
    {"ZerosBeforeThreeNumbers",
     [] {
       return example(with({{12, "0123"}, {15, "045"}, {17, "0006"}})).bmp;
     },
     {}},
    // A font drawn anew tells no parts: ink as far as a glyph may reach
    // from the last telling column is its, and no further.
    {"InkAsFarAsAGlyphReaches", [] { return anew_with_ink_after(11); }, {}},
    {"InkFurtherThanAGlyphReaches", [] { return anew_with_ink_after(12); }, {{0, Doubt::ink}}},
    // Marks that draw the screen's own font exactly, which no reader can
    // tell: a 7 of the font pasted after 250 at the font's pitch, and the
    // last glyph of 15000 painted out.
    {"PastedGlyphOfTheFont",
     [] {
       Bitmap b = clean();
       DrawnFont font = legible_drawn();
       paint_drawn(b, foot_of(14), end_of(sample_screen, 14), "7", font);
       return b;
     },
     {}},
    {"LastGlyphPaintedOut",
     [] {
       return repainted(16, [](std::size_t k) { return k == 4 ? -1 : 7 * static_cast<int>(k); });
     },
     {}},
};

class Rule : public testing::TestWithParam<RuleCase> {};

TEST_P(Rule, NamesItsMarkAndLeavesTheRestAlone) {
  const Bitmap bmp = GetParam().picture();
  for (const bool png : {false, true}) {
    SCOPED_TRACE(png ? "PNG" : "BMP");
    const ScreenReading s = read_screen_of(bmp, png);
    for (int i = 0; i < cell_count; ++i) {
      const auto want = GetParam().doubted.find(i);
      EXPECT_EQ(name(s.why[i]), name(want == GetParam().doubted.end() ? Doubt::none : want->second))
          << cells[i].what;
      EXPECT_EQ(s.doubtful[i], s.why[i] != Doubt::none) << cells[i].what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Rule, testing::ValuesIn(rule_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
