// Only the game's statistics screens are read as games. Numbers of the
// game's font read exactly wherever they stand in their cells, whatever the
// columns that an advance passes over hold; speckle, blobs and the digits'
// shade are never a game; a stray mark beside a number keeps its reading
// and makes the game unsure.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.h"
#include "formats.h"
#include "reading/screen.h"

namespace {

std::vector<std::string> numbers_of(const Screen& screen) {
  std::vector<std::string> numbers;
  for (const ScreenRow* row : {&screen.gathered, &screen.bought, &screen.sold})
    numbers.insert(numbers.end(), row->begin(), row->end());
  return numbers;
}

// What the game's 32-bit counters hold for a number shown.
std::string as_read(const std::string& number) {
  return std::to_string(to_int32(static_cast<std::uint32_t>(std::stoull(number) % 4294967296u)));
}

std::vector<std::string> readings_of(const ScreenReading& s) {
  std::vector<std::string> numbers;
  for (const Reading r : s.readings) numbers.push_back(std::to_string(r));
  return numbers;
}

ScreenReading read_bytes(const std::string& file) {
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  return PictureReader().read(source, "p");
}

// Long numbers, every digit among them, some that wrap.
const Screen long_numbers{
    {"1234567890", "999999999", "4294967295", "2147483647", "1111111111", "7"},
    {"1000000000", "0", "8080808080", "5", "66666", "3141592653"},
    {"24", "77777777", "9876543210", "10", "1", "444444444"},
};

struct Anywhere {
  const char* name;
  Font font;
};

void PrintTo(const Anywhere& c, std::ostream* os) {
  *os << c.name;
}

Font busy_font() {
  Font font;
  font.busy = true;
  return font;
}

const Anywhere anywhere_cases[] = {
    {"Tight", Font{}},         {"DecoysAndHalo", Font{true, 1, 0x43}}, {"Busy", busy_font()},
    {"Legible", legible_font}, {"NarrowBlocks", narrow_blocks},        {"WideBlocks", wide_blocks},
};

class NumbersAnywhere : public testing::TestWithParam<Anywhere> {};

// Every place a number fits in its cell, over many screens, reads exactly
// and without a word.
TEST_P(NumbersAnywhere, ReadExactlyWithoutAWarning) {
  for (const Screen& screen : {sample_screen, long_numbers}) {
    std::vector<std::string> wanted;
    for (const std::string& n : numbers_of(screen)) wanted.push_back(as_read(n));
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      Bitmap bmp(1024, 768, 0x10);
      paint_screen_anywhere(bmp, screen, GetParam().font, seed);
      const ScreenReading s = read_bytes(bmp.file());
      EXPECT_TRUE(s.read);
      EXPECT_FALSE(unsure(s));
      EXPECT_EQ(s.messages, std::vector<std::string>{});
      EXPECT_EQ(readings_of(s), wanted);
    }
  }
}

// Decoded, the ink is found by its colour, under the same rule.
TEST_P(NumbersAnywhere, ReadExactlyAsPng) {
  Bitmap bmp(1024, 768, 0x10);
  paint_screen_anywhere(bmp, long_numbers, GetParam().font, 99);
  const ScreenReading s = read_bytes(png_file(bmp));
  EXPECT_TRUE(s.read);
  EXPECT_EQ(s.messages, std::vector<std::string>{});
  std::vector<std::string> wanted;
  for (const std::string& n : numbers_of(long_numbers)) wanted.push_back(as_read(n));
  EXPECT_EQ(readings_of(s), wanted);
}

INSTANTIATE_TEST_SUITE_P(Fonts, NumbersAnywhere, testing::ValuesIn(anywhere_cases),
                         [](const auto& test) { return std::string(test.param.name); });

struct NoGame {
  const char* name;
  std::function<Bitmap()> picture;
};

void PrintTo(const NoGame& c, std::ostream* os) {
  *os << c.name;
}

Bitmap speckled(int per_mille, bool over_the_screen) {
  Bitmap bmp = over_the_screen ? sample_screenshot() : Bitmap(1024, 768, 0x10);
  speckle(bmp, per_mille, legible_font.ink, static_cast<std::uint32_t>(per_mille) * 31 + 7);
  return bmp;
}

Bitmap blots() {
  Bitmap bmp(1024, 768, 0x10);
  for (int i = 0; i < 18; ++i)
    blob(bmp, sold_row + 5 + (i % 3) * 90, first_column + 30 + (i / 3) * column_step, 4 + i % 5,
         legible_font.ink);
  return bmp;
}

const NoGame no_game_cases[] = {
    {"Speckle1Percent", [] { return speckled(10, false); }},
    {"Speckle2Percent", [] { return speckled(20, false); }},
    {"Speckle3Percent", [] { return speckled(30, false); }},
    {"Speckle5Percent", [] { return speckled(50, false); }},
    {"Speckle8Percent", [] { return speckled(80, false); }},
    {"Speckle10Percent", [] { return speckled(100, false); }},
    {"Speckle15Percent", [] { return speckled(150, false); }},
    {"Speckle8PercentOverTheScreen", [] { return speckled(80, true); }},
    {"Speckle15PercentOverTheScreen", [] { return speckled(150, true); }},
    {"Blobs", blots},
    {"MovedDownARow", [] { return moved(sample_screenshot(), -1); }},
    {"MovedUpARow", [] { return moved(sample_screenshot(), 1); }},
};

class NotAGame : public testing::TestWithParam<NoGame> {};

TEST_P(NotAGame, IsNeverValued) {
  const Bitmap bmp = GetParam().picture();
  for (const std::string& file : {bmp.file(), png_file(bmp)}) {
    const ScreenReading s = read_bytes(file);
    EXPECT_FALSE(s.read);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.verdict, Verdict::other_picture) << s.messages.back();
    const std::string& m = s.messages.back();
    EXPECT_TRUE(m.rfind("p: no number in any of the 18 cells;", 0) == 0 ||
                m.rfind("p shows no numbers of the game's statistics screen: ", 0) == 0)
        << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, NotAGame, testing::ValuesIn(no_game_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The number's reading stands; the cell is marked, the game unsure.
TEST(StrayMark, BesideANumberIsDoubted) {
  Bitmap bmp = sample_screenshot();
  const std::int64_t stone = first_column + 2 * column_step;  // sold stone, "250"
  bmp.put(sold_row + 3, stone + 40, legible_font.ink);
  bmp.put(sold_row + 4, stone + 40, legible_font.ink);
  for (const std::string& file : {bmp.file(), png_file(bmp)}) {
    const ScreenReading s = read_bytes(file);
    ASSERT_TRUE(s.read);
    EXPECT_TRUE(unsure(s));
    EXPECT_EQ(readings_of(s)[14], "250");
    for (int i = 0; i < cell_count; ++i) EXPECT_EQ(s.doubtful[i], i == 14) << cells[i].what;
    EXPECT_EQ(s.messages, std::vector<std::string>{
                              "p: doubtful number in 1 of the 18 cells (sold stone: 250?, ink "
                              "beside the digits); check that number against the picture"});
    EXPECT_EQ(s.why[14], Doubt::ink);
  }
}

// Three cells left blank: still the statistics screen, valued, unsure.
TEST(BlankCells, AFewLeaveAStatisticsScreen) {
  Screen screen = sample_screen;
  screen.sold[1] = screen.sold[3] = screen.bought[5] = "";
  const ScreenReading s = read_bytes(statistics_screen(screen, 1024, 768, legible_font).file());
  EXPECT_TRUE(s.read);
  EXPECT_TRUE(unsure(s));
  EXPECT_EQ(s.verdict, Verdict::screen);
}

// Seven blank: more than a row's worth, and not enough left to be sure of
// what the picture is; of the screen's size, it is a screen partly read.
TEST(BlankCells, MoreThanARowLeaveNone) {
  Screen screen = sample_screen;
  screen.sold = {};
  screen.bought[0] = "";
  const ScreenReading s = read_bytes(statistics_screen(screen, 1024, 768, legible_font).file());
  EXPECT_FALSE(s.read);
  EXPECT_EQ(s.verdict, Verdict::damaged);
  EXPECT_EQ(s.messages, std::vector<std::string>{
                            "p: the statistics screen, partly read: a number of the game's "
                            "font in only 11 of the 18 cells; something covers the others or "
                            "paints them out: save the screenshot again with nothing over the "
                            "numbers"});
}

}  // namespace
