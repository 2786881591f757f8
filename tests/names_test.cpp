// Names in the order Explorer shows them, and paths of names in folders.
#include "platform/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each pair is tried both ways round, so a comparison that answers the same for both orders fails
// too. As plain characters game10 would sort before game2, since '1' comes before '2'; by value 2
// comes before 10. Both numbers of the last pair are beyond a signed 64-bit integer.
TEST(ExplorersOrder, ComparesNumbersByValueAndIgnoresCase) {
  const struct {
    const char* before;
    const char* after;
  } pairs[] = {
      {"game2.bmp", "game10.bmp"},
      {"game9", "game10"},
      {"Game1.bmp", "game2.bmp"},
      {"game1.bmp", "Game2.bmp"},
      {"a.png", "B.bmp"},
      {"shot", "shot 1"},
      {"9 games", "10 games"},
      {"x2y3", "x2y10"},
      {"game007", "game8"},
      {"map.bmp", "notes.txt"},
      {"game", "game1"},
      {"1", "a"},
      {"a99999999999999999999", "a100000000000000000000"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.before) + " < " + p.after);
    EXPECT_TRUE(before_in_explorer(p.before, p.after));
    EXPECT_FALSE(before_in_explorer(p.after, p.before));
  }
}

// Names alike but for case or leading zeros still come in one order, so
// that a sort is the same on every run.
TEST(ExplorersOrder, KeepsAnOrderBetweenNamesThatReadAlike) {
  for (const auto& p : {std::make_pair("Game1", "game1"), std::make_pair("x01", "x1")}) {
    SCOPED_TRACE(std::string(p.first) + " and " + p.second);
    // Exactly one direction must hold. Were both false, std::sort would count the two names as
    // equal and, not being stable, could leave either first.
    EXPECT_NE(before_in_explorer(p.first, p.second), before_in_explorer(p.second, p.first));
  }
  // std::sort needs a strict order, in which no name comes before itself.
  EXPECT_FALSE(before_in_explorer("game1", "game1"));
  std::vector<std::string> names = {"game10.bmp", "Game1.bmp", "game2.png",
                                    "notes.txt",  "game1.bmp", "game02.bmp"};
  std::sort(names.begin(), names.end(), before_in_explorer);
  EXPECT_EQ(names, (std::vector<std::string>{"Game1.bmp", "game1.bmp", "game02.bmp", "game2.png",
                                             "game10.bmp", "notes.txt"}));
}

TEST(PathIn, PutsOneSeparatorBetweenFolderAndName) {
#ifdef _WIN32
  EXPECT_EQ(path_in("shots", "a.bmp"), "shots\\a.bmp");
  // A backslash here would change the meaning: C:a.bmp lies in the drive's current folder,
  // C:\a.bmp in its root.
  EXPECT_EQ(path_in("C:", "a.bmp"), "C:a.bmp");
#endif
  EXPECT_EQ(path_in("shots/", "a.bmp"), "shots/a.bmp");
#ifndef _WIN32
  EXPECT_EQ(path_in("shots", "a.bmp"), "shots/a.bmp");
#endif
}

TEST(HasExtension, TakesTheLastDotsLettersInEitherCase) {
  const struct {
    const char* name;
    bool bmp;
  } cases[] = {
      {"game1.bmp", true},  {"GAME1.BMP", true}, {"game1.Bmp", true},    {".bmp", true},
      {"bmp", false},       {"game1bmp", false}, {"game1.bmpx", false},  {"game1.xbmp", false},
      {"a.bmp.png", false}, {"", false},         {"game\xc9.bmp", true},
  };
  for (const auto& c : cases) EXPECT_EQ(has_extension(c.name, "bmp"), c.bmp) << c.name;
  // Only ASCII's letters fold: a byte of UTF-8 or of a code page stays.
  EXPECT_FALSE(has_extension("a.\xc2mp", "bmp"));
  EXPECT_EQ(ascii_lower('Q'), 'q');
  EXPECT_EQ(ascii_lower('\xd0'), '\xd0');
}

}  // namespace
