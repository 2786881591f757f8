// The exact texts of the results: counts with the millions mark, the
// ratio as a percentage, and the result lines.
#include "writers/texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "x87.h"

namespace {

// Compares the written form of counts, ratios and whole result lines with exact strings, line ends
// included. One case type serves both CountText and RatioText, so its value is a long double,
// which holds any 32-bit count exactly; CountText casts it back to an integer for myout, and
// RatioText converts it with to_extended for ratio_text.
struct TextCase {
  const char* name;
  long double value;
  const char* text;
};

// GoogleTest finds this through the type's namespace and prints the name for a failed case instead
// of the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// From 1000000 up a point goes before the last six digits and all six are kept, so 1000005 becomes
// 1.000005; negative counts stay plain at any size.
const TextCase count_texts[] = {
    {"Zero", 0, "0"},
    {"Negative", -7, "-7"},
    {"BelowTheMillionsMark", 999999, "999999"},
    {"AMillion", 1000000, "1.000000"},
    {"MillionAndFive", 1000005, "1.000005"},
    {"Millions", 123456789, "123.456789"},
    {"Largest", 2147483647, "2147.483647"},
    {"NegativeHasNoMark", -1500000, "-1500000"},
    {"Smallest", -2147483648.0L, "-2147483648"},
};

class CountText : public testing::TestWithParam<TextCase> {};

TEST_P(CountText, Written) {
  // Text already in the string shows that myout appends and does not overwrite.
  std::string out = "before ";
  myout(static_cast<std::int32_t>(GetParam().value), out);
  EXPECT_EQ(out, "before " + std::string(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Report, CountText, testing::ValuesIn(count_texts),
                         [](const auto& test) { return std::string(test.param.name); });

// Ratios round to six decimals and then lose trailing zeros: 99.9999996 becomes 100.000000 and is
// written 100. A negative zero loses its sign, but a small negative value that rounds to zero
// keeps it.
const TextCase ratio_texts[] = {
    {"Whole", 100, "100"},
    {"AboveWhole", 125, "125"},
    {"OneDecimal", 87.5L, "87.5"},
    {"TwoThirds", 200.0L / 3, "66.666667"},
    {"OneThird", 100.0L / 3, "33.333333"},
    {"Quarter", 0.25L, "0.25"},
    {"Twentieth", 0.05L, "0.05"},
    {"Zero", 0, "0"},
    {"NegativeZero", -0.0L, "0"},
    {"RoundsUpToTheSixthPlace", 0.0000006L, "0.000001"},
    {"RoundsDownToZero", 0.0000004L, "0"},
    {"NegativeRoundingToZero", -0.0000004L, "-0"},
    {"Negative", -12.5L, "-12.5"},
    {"CarriesIntoTheIntegerPart", 99.9999996L, "100"},
    {"Large", 1e20L, "100000000000000000000"},
};

class RatioText : public testing::TestWithParam<TextCase> {};

TEST_P(RatioText, Written) {
  EXPECT_EQ(ratio_text(to_extended(GetParam().value)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Report, RatioText, testing::ValuesIn(ratio_texts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ResultLines, Gathered) {
  EXPECT_EQ(gathered_lines(1279956), "Getting res-s = 1.279956 of eat.\n\n");
}

TEST(ResultLines, NoMarket) {
  EXPECT_EQ(no_market_line(), "No market game\n");
}

TEST(ResultLines, Market) {
  const struct {
    // A fraction here, while ratio_text takes the percentage: 0.875 is written as 87.5%.
    long double ZAQ;
    std::int32_t Raznica;
    const char* text;
  } cases[] = {
      {1, 0, "ZAQ = 100%\nWaste in market = 0 of eat\n\n\n"},
      {0.875L, -5, "ZAQ = 87.5%\nWaste in market = -5 of eat\n\n\n"},
      {2.0L / 3, 2000000, "ZAQ = 66.666667%\nWaste in market = 2.000000 of eat\n\n\n"},
      {1.25L, -1500000, "ZAQ = 125%\nWaste in market = -1500000 of eat\n\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(market_lines(to_extended(c.ZAQ), c.Raznica), c.text);
}

}  // namespace
