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
#include "reading/pitches.h"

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
    DrawnScreen drawn = draw_screen(random_screen(seed), legible_drawn());
    const ScreenReading clean = read_screen_of(drawn.bmp);
    GetParam().paint(drawn, seed * 7 + 3);
    const Outcome o = outcome_of(drawn.bmp, clean, drawn, seed % 5 == 0);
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
// every changed cell named, but where glyphs fall off whole at the cell's
// edge and leave numbers drawn exactly as the font draws others.
TEST(Shifted, ScreenIsNeverReadInSilence) {
  for (const int style : {-1, 0, 3}) {
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
      const DrawnScreen drawn = draw_screen(
          random_screen(seed), style < 0 ? legible_drawn() : random_font(font_styles[style], seed));
      const ScreenReading clean = read_screen_of(drawn.bmp);
      for (int by = -24; by <= 24; ++by) {
        if (by == 0) continue;
        SCOPED_TRACE("style " + std::to_string(style) + " seed " + std::to_string(seed) + " by " +
                     std::to_string(by));
        const Outcome o = outcome_of(shifted(drawn.bmp, by), clean, drawn);
        EXPECT_FALSE(o.silent) << "cell " << o.silent_cell;
      }
    }
  }
}

// Moved sideways, a screen whose numbers all moved alike and lost nothing
// is read as it stands: where its numbers start is the screen's to say, not
// ours. Moved further, a number that loses a glyph at the cell's edge is
// named for it, the rest read as before.
TEST(Shifted, AlikeIsReadAsItStands) {
  const DrawnScreen drawn = draw_screen(sample_screen, legible_drawn());
  const ScreenReading clean = read_screen_of(drawn.bmp);
  for (const int by : {3, 10, 20}) {
    SCOPED_TRACE(by);
    const ScreenReading s = read_screen_of(shifted(drawn.bmp, by));
    ASSERT_TRUE(s.read);
    EXPECT_EQ(s.messages, std::vector<std::string>{});
    EXPECT_TRUE(std::equal(std::begin(s.readings), std::end(s.readings), clean.readings));
  }
  // A number of ten 1s fills its cell: four columns to the right cut its
  // last glyph's strokes off, but not its telling column.
  Screen wide = sample_screen;
  wide.gathered[0] = "1111111111";
  const DrawnScreen full = draw_screen(wide, legible_drawn());
  const ScreenReading s = read_screen_of(shifted(full.bmp, 4));
  ASSERT_TRUE(s.read);
  EXPECT_EQ(s.readings[0], 1111111111);
  for (int i = 0; i < cell_count; ++i)
    EXPECT_EQ(s.why[i], i == 0 ? Doubt::cut : Doubt::none) << cells[i].what;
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
  DigitLooks used{};
  CellPixels pixels(cell_count);
  for (int i = 0; i < cell_count; ++i) {
    CellColours& cell = pixels[static_cast<std::size_t>(i)].at;
    const std::int64_t feet[] = {gathered_row, bought_row, sold_row};
    for (int r = 0; r < glyph_rows; ++r)
      for (int c = 0; c < grid_size; ++c)
        cell[r][c] =
            c < 70 ? bmp.pixels[static_cast<std::size_t>((feet[i / 6] + r) * bmp.stride() +
                                                         first_column + column_step * (i % 6) + c)]
                   : no_colour;
    look_at(cell, 70, font.ink, looks[static_cast<std::size_t>(i)]);
    used[static_cast<std::size_t>(i)] = &looks[static_cast<std::size_t>(i)];
  }
  const Pitches pitches(used);
  ASSERT_TRUE(pitches.told());
  EXPECT_EQ(pitches.out_of_step(), 0u);
  Drawn drawn;
  find_drawn(
      used, font.ink, [&]() -> const CellPixels& { return pixels; }, drawn);
  const std::vector<int> splits = ScreenFont::splits(pitches, used);
  ASSERT_FALSE(splits.empty());
  const ScreenFont learned(pitches, used, drawn, splits.front());
  EXPECT_TRUE(learned.shapes_told());
  for (int d = 0; d < 10; ++d) {
    SCOPED_TRACE(d);
    const int telling = font.glyphs[d].telling;
    ASSERT_TRUE(learned.before_told(d) && learned.after_told(d));
    EXPECT_EQ(learned.before(d), telling);
    EXPECT_EQ(learned.after(d), 7 - telling);
  }
  int pitch = 0;
  EXPECT_TRUE(pitches.pitch(3, 1, pitch));
  EXPECT_EQ(pitch, 7 - font.glyphs[3].telling + font.glyphs[1].telling);
}

}  // namespace
