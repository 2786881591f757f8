// Clean screens of every family of fonts, grounds and layouts read exactly
// and without a word, as BMP and as PNG. The survey (survey.cpp) reads
// hundreds of each; these are the few that every build checks.
#include "families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "formats.h"
#include "picture/source.h"
#include "reading/screen.h"

// Families by name in the tests' output.
void PrintTo(const Family& f, std::ostream* os) {
  *os << f.name;
}

namespace {

std::string as_read(const std::string& number) {
  return std::to_string(to_int32(static_cast<std::uint32_t>(std::stoull(number) % 4294967296u)));
}

class CleanFamily : public testing::TestWithParam<Family> {};

TEST_P(CleanFamily, ReadsExactlyWithoutAWord) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const DrawnScreen d = family_screen(GetParam(), seed);
    const ScreenReading s = read_screen_of(d.bmp, seed % 4 == 0);
    ASSERT_TRUE(s.read);
    EXPECT_EQ(s.messages, std::vector<std::string>{});
    for (int i = 0; i < cell_count; ++i)
      EXPECT_EQ(std::to_string(s.readings[i]), as_read(number_at(d.screen, i))) << "cell " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Families, CleanFamily,
                         testing::ValuesIn(families, families + family_count),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// Clean and marked screens of the example's font, the project's fonts and
// every family, a font's screens one after another, a fifth of them as PNG.
std::vector<std::string> pictures() {
  std::vector<std::function<DrawnScreen(std::uint32_t)>> kinds{
      [](std::uint32_t seed) { return draw_screen(random_screen(seed), legible_drawn()); },
      [](std::uint32_t seed) {
        return draw_screen(random_screen(seed), random_font(font_styles[1], 4));
      }};
  for (int f = 0; f < family_count; ++f)
    kinds.push_back([f](std::uint32_t seed) { return family_screen(families[f], seed); });
  std::vector<std::string> files;
  std::uint32_t seed = 11;
  for (const auto& kind : kinds) {
    for (std::uint32_t k = 1; k <= 3; ++k) {
      DrawnScreen d = kind(k);
      files.push_back(d.bmp.file());
      for (const MarkKind& mark : mark_kinds) {
        DrawnScreen marked = d;
        mark.paint(marked, seed += 7);
        files.push_back(seed % 5 == 0 ? png_file(marked.bmp) : marked.bmp.file());
      }
    }
  }
  return files;
}

ScreenReading read_with(PictureReader& reader, const std::string& file) {
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  return reader.read(source, "p");
}

// What a reader keeps from one screen to the next, the font of the screens
// read among it, never changes what a screen is read as: alone, or after
// any others, in any order.
TEST(KeptFont, ReadsEveryScreenAsAlone) {
  const std::vector<std::string> files = pictures();
  std::vector<ScreenReading> alone;
  for (const std::string& f : files) {
    PictureReader fresh;
    alone.push_back(read_with(fresh, f));
  }
  std::vector<std::size_t> order(files.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  for (int round = 0; round < 3; ++round) {
    if (round == 1) std::reverse(order.begin(), order.end());
    if (round == 2)
      for (std::size_t k = 0; k < order.size(); ++k)
        std::swap(order[k], order[(k * 7919 + 13) % order.size()]);
    PictureReader season;
    for (const std::size_t k : order) {
      SCOPED_TRACE("round " + std::to_string(round) + ", picture " + std::to_string(k));
      const ScreenReading s = read_with(season, files[k]), &a = alone[k];
      EXPECT_EQ(s.messages, a.messages);
      EXPECT_EQ(s.read, a.read);
      EXPECT_EQ(s.verdict, a.verdict);
      for (int i = 0; i < cell_count; ++i) {
        EXPECT_EQ(s.readings[i], a.readings[i]) << "cell " << i;
        EXPECT_EQ(s.doubtful[i], a.doubtful[i]) << "cell " << i;
        EXPECT_EQ(s.why[i], a.why[i]) << "cell " << i;
      }
    }
  }
}

}  // namespace
