// The screen's font, learned from its own digits, judges its cells: clean
// screens in fonts of every kind the templates allow read exactly without
// a word; marks of every kind on the example's font never change a number
// without naming its cell, but where the mark draws exactly a glyph of the
// font, which no reader could tell; a screen moved sideways is never read
// in silence; and a font that draws each glyph as it likes tells nothing.
#include "reading/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "fonts.h"
#include "picture/look_maker.h"
#include "reading/evidence.h"

namespace {

std::string as_read(const std::string& number) {
  return std::to_string(to_int32(static_cast<std::uint32_t>(std::stoull(number) % 4294967296u)));
}

struct StyleCase {
  const char* name;
  const FontStyle* style;  // the example's font where null
};

void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<StyleCase> styles() {
  std::vector<StyleCase> all{{"Legible", nullptr}};
  for (int k = 0; k < font_style_count; ++k) all.push_back({font_styles[k].name, &font_styles[k]});
  return all;
}

class CleanScreen : public testing::TestWithParam<StyleCase> {};

TEST_P(CleanScreen, ReadsExactlyWithoutAWord) {
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    DrawnFont font = GetParam().style ? random_font(*GetParam().style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    const ScreenReading s = read_screen_of(drawn_screen(screen, font), seed % 4 == 0);
    ASSERT_TRUE(s.read);
    EXPECT_EQ(s.messages, std::vector<std::string>{});
    for (int i = 0; i < cell_count; ++i)
      EXPECT_EQ(std::to_string(s.readings[i]), as_read(number_at(screen, i))) << "cell " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, CleanScreen, testing::ValuesIn(styles()),
                         [](const auto& test) { return std::string(test.param.name); });

class MarkedScreen : public testing::TestWithParam<MarkKind> {};

// On screens of numbers rich in 1, 0 and 4 and of any others, a fifth of
// them as PNG.
TEST_P(MarkedScreen, NeverChangesANumberUnnamed) {
  int changed = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    DrawnFont font = legible_drawn();
    const Screen screen = random_screen(seed);
    Bitmap bmp = drawn_screen(screen, font);
    const ScreenReading clean = read_screen_of(bmp);
    GetParam().paint(bmp, screen, font, seed * 7 + 3);
    const Outcome o = outcome_of(bmp, clean, screen, font, seed % 5 == 0);
    EXPECT_FALSE(o.silent) << "cell " << o.silent_cell;
    EXPECT_FALSE(o.changed && !o.warned);
    changed += o.changed ? 1 : 0;
  }
  // The marks do change numbers, or these would test nothing.
  EXPECT_GE(changed, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkedScreen, testing::ValuesIn(mark_kinds),
                         [](const auto& test) { return std::string(test.param.name); });

// Moved sideways by 1 to 24 columns either way, a screen is refused or has
// every changed cell named, but where a column of glyphs falls off whole
// and leaves numbers drawn exactly as the font draws others; and even then
// some cell is named, as a number of one digit leaves its cell empty.
TEST(Shifted, ScreenIsNeverReadInSilence) {
  for (const int style : {-1, 0, 3}) {
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
      DrawnFont font = style < 0 ? legible_drawn() : random_font(font_styles[style], seed);
      const Screen screen = random_screen(seed);
      const Bitmap bmp = drawn_screen(screen, font);
      const ScreenReading clean = read_screen_of(bmp);
      for (int by = -24; by <= 24; ++by) {
        if (by == 0) continue;
        SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed) + " by " +
                     std::to_string(by));
        const Outcome o = outcome_of(shifted(bmp, by), clean, screen, font);
        EXPECT_FALSE(o.silent) << "cell " << o.silent_cell;
        EXPECT_FALSE(o.changed && !o.warned);
      }
    }
  }
}

// Cut or padded at its side, a screen whose numbers all start alike
// elsewhere than at their cells' first column is said to be so.
TEST(Shifted, AlikeIsSaidToBeCutOrPadded) {
  DrawnFont font = legible_drawn();
  const Bitmap bmp = drawn_screen(sample_screen, font);
  for (const int by : {-5, 3, 10}) {
    SCOPED_TRACE(by);
    const ScreenReading s = read_screen_of(shifted(bmp, by));
    EXPECT_FALSE(s.read);
    EXPECT_EQ(s.messages, std::vector<std::string>{
                              "p: the numbers do not start where the game draws them, at "
                              "their cells' first column: the screenshot was cut or padded at "
                              "its side; save it again with the game's own key"});
  }
}

// The parts the example's font gives its glyphs, learned from one screen:
// each glyph five columns wide and two blank after it, its telling column
// where the glyph draws its ink.
TEST(ScreenFont, LearnsTheExamplesFontFromAScreen) {
  DrawnFont font = legible_drawn();
  const Screen screen{
      {"1234567890", "9876543210", "1357924680", "8642097531", "1029384756", "6574839201"},
      {"1122334455", "6677889900", "1212343456", "5678787990", "9090808070", "6060505040"},
      {"3030202010", "1470258036", "9630741852", "2581470369", "1111111111", "4444444444"},
  };
  const Bitmap bmp = drawn_screen(screen, font);
  CellLooks looks(cell_count);
  const CellLook* used[cell_count] = {};
  for (int i = 0; i < cell_count; ++i) {
    CellColours cell;
    const std::int64_t feet[] = {gathered_row, bought_row, sold_row};
    for (int r = 0; r < glyph_rows; ++r)
      for (int c = 0; c < grid_size; ++c)
        cell[r][c] =
            c < 70 ? bmp.pixels[static_cast<std::size_t>((feet[i / 6] + r) * bmp.stride() +
                                                         first_column + column_step * (i % 6) + c)]
                   : no_colour;
    look_at(cell, 70, font.ink, looks[static_cast<std::size_t>(i)]);
    used[i] = &looks[static_cast<std::size_t>(i)];
  }
  const ScreenFont learned(used);
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE(d);
    const int telling = font.glyphs[d].telling;
    ASSERT_TRUE(learned.before_known(d) && learned.after_known(d));
    EXPECT_EQ(learned.before(d), telling);
    EXPECT_EQ(learned.after(d), 7 - telling);
    ASSERT_NE(learned.glyph(d), nullptr);
    for (int j = 0; j < 7; ++j) {
      int ink = 0;
      for (int r = 0; r < glyph_rows; ++r)
        ink |= (font.glyphs[d].columns[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] ==
                '#')
               << r;
      EXPECT_EQ(learned.glyph(d)->ink[j], ink) << "column " << j;
    }
  }
  EXPECT_TRUE(learned.ink_in_telling_columns());
  int pitch = 0;
  EXPECT_TRUE(learned.pitch(3, 1, pitch));
  EXPECT_EQ(pitch, 7 - font.glyphs[3].telling + font.glyphs[1].telling);
}

}  // namespace
