// Clean screens of every family of fonts, grounds and layouts read exactly
// and without a word, as BMP and as PNG. The survey (survey.cpp) reads
// hundreds of each; these are the few that every build checks.
#include "families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

}  // namespace
