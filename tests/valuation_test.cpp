// Valuation in 80-bit extended precision, checked against the x87.
#include "valuation/valuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "x87_valuation.h"

namespace {

// Checks the arithmetic that turns rows of readings into a gathered total, a market ratio and a
// balance, down to the last bit. Inputs and expected values are written as long double, which has
// to be the 80-bit format for the results to match; extended and to_extended carry them into the
// tested code and to_long_double brings ratios back. Tables drive the totals, the market and the
// final conversion to 32 bits, and a separate test pins the order of the additions.
constexpr std::int32_t p29x3 = 3 << 29;  // 3 * 2^29
// Two of these add up to -2^32, which wraps to 0 in 32 bits. WrappedPairIsNoMarket rests on this:
// without the wrap the sold row would have a value and count as a market.
constexpr std::int32_t min32 = std::numeric_limits<std::int32_t>::min();

// Row fields: eat, wood, stone, iron, coal, gold.
struct GatheredCase {
  const char* name;
  // The first coefficient weighs wood and stone, the second iron and coal, the third gold; food
  // counts as it is. EveryResourceWeighted gives 34567 + 1.5 * 21357 + 2 * 5321 + 4 * 678 =
  // 79956.5, cut to 79956.
  X87Coefficients k;
  Row gathered;
  std::int32_t g;
};

void PrintTo(const GatheredCase& c, std::ostream* os) {
  *os << c.name;
}

// In the two wrapping cases 3 * 2^29 is added to itself, giving 3221225472, which is -2^30 as a
// signed 32-bit number. Readings of -1 with coefficients of 1 give -1 - 2 - 2 - 1 = -6.
const GatheredCase gathered_cases[] = {
    // 90 * 1.3 is 117 - 2^-57 in extended precision; in double it would be 117.
    {"ExtendedPrecisionKeepsTheTotalBelow117", {1.3L, 0, 0}, {0, 90, 0, 0, 0, 0}, 116},
    {"HalfIsTruncated", {0.5L, 0, 0}, {0, 3, 0, 0, 0, 0}, 1},
    {"EveryResourceWeighted", {1.5L, 2, 4}, {34567, 12345, 9012, 4321, 1000, 678}, 79956},
    {"NegativeTruncatesTowardZero", {-0.5L, 0, 0}, {0, 25, 0, 0, 0, 0}, -12},
    {"NoCoefficientsCountFoodAlone", {0, 0, 0}, {77, 5, 5, 5, 5, 5}, 77},
    {"UnreadablePictureReadings", {1, 1, 1}, {-1, -1, -1, -1, -1, -1}, -6},
    {"UnreadablePictureReadingsWithoutCoefficients", {0, 0, 0}, {-1, -1, -1, -1, -1, -1}, -1},
    {"NotEightBitReadings", {1, 1, 1}, {-2, -2, -2, -2, -2, -2}, -12},
    {"PairSumWrapsBeforeWeighting", {1, 0, 0}, {0, p29x3, p29x3, 0, 0, 0}, -(1 << 30)},
    {"CountWrapsAbove2To31", {1, 0, 0}, {p29x3, p29x3, 0, 0, 0, 0}, -(1 << 30)},
    // 5 + (2^31 - 1) * 2^33 = 2^64 - 2^33 + 5: past 2^63, its low 32 bits are 5.
    {"CountBeyond2To63KeepsTheLowBits", {8589934592.0L, 0, 0}, {5, 2147483647, 0, 0, 0, 0}, 5},
};

class Gathered : public testing::TestWithParam<GatheredCase> {};

TEST_P(Gathered, Total) {
  EXPECT_EQ(gathered_total(GetParam().gathered, extended(GetParam().k)), GetParam().g);
}

INSTANTIATE_TEST_SUITE_P(Valuation, Gathered, testing::ValuesIn(gathered_cases),
                         [](const auto& test) { return std::string(test.param.name); });

struct MarketCase {
  const char* name;
  X87Coefficients k;
  Row bought, sold;
  // Where this is false the two expected results after it are placeholders that the test does not
  // compare.
  bool market;
  // The value of the bought row divided by that of the sold row, as a fraction and not a
  // percentage.
  long double ZAQ;
  std::int32_t Raznica;
};

void PrintTo(const MarketCase& c, std::ostream* os) {
  *os << c.name;
}

// A market needs a sold value other than zero, however small or negative: -2 and 1e-300 both make
// one. Five iron sold under a coefficient of 0 are worth nothing and make none, even though the
// row is not empty.
const MarketCase market_cases[] = {
    // 11 * 1.3 - 1.3 would come to 13 - 2^-60 and count 12; 10 * 1.3 is 13.
    {"BalanceSubtractsBeforeWeighting",
     {1.3L, 0, 0},
     {0, 1, 0, 0, 0, 0},
     {0, 11, 0, 0, 0, 0},
     true,
     1.3L / (11 * 1.3L),
     13},
    {"NegativeHalfBalanceCountsZero",
     {0.5L, 0, 0},
     {0, 3, 0, 0, 0, 0},
     {1, 0, 0, 0, 0, 0},
     true,
     1.5L,
     0},
    {"HalfRatio", {0.5L, 0, 0}, {100, 0, 0, 0, 0, 0}, {0, 400, 0, 0, 0, 0}, true, 0.5L, 100},
    {"FoodAlone", {0, 0, 0}, {30, 9, 9, 9, 9, 9}, {120, 0, 0, 0, 0, 0}, true, 0.25L, 90},
    {"UnreadablePictureReadings",
     {1, 1, 1},
     {-1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, -1},
     true,
     1,
     0},
    {"UnreadablePictureReadingsWithoutCoefficients",
     {0, 0, 0},
     {-1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, -1},
     true,
     1,
     0},
    {"EqualRows", {1.5L, 2, 4}, {5, 6, 7, 8, 9, 10}, {5, 6, 7, 8, 9, 10}, true, 1, 0},
    {"NothingBought", {1.5L, 2, 4}, {0, 0, 0, 0, 0, 0}, {500, 0, 300, 0, 0, 0}, true, 0, 950},
    {"EveryResource",
     {1.5L, 2, 4},
     {0, 100, 200, 50, 25, 10},
     {500, 0, 300, 0, 0, 0},
     true,
     640.0L / 950,
     310},
    {"NegativeSoldValueIsAMarket",
     {-1, 0, 0},
     {0, 0, 0, 0, 0, 0},
     {0, 2, 0, 0, 0, 0},
     true,
     -0.0L,
     -2},
    {"TinySoldValueIsAMarket", {1e-300L, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, true, 0, 0},
    {"NothingSoldIsNoMarket", {1.5L, 2, 4}, {9, 9, 9, 9, 9, 9}, {0, 0, 0, 0, 0, 0}, false, 0, 0},
    {"SoldRowWorthNothingIsNoMarket",
     {1, 0, 0},
     {1, 0, 0, 0, 0, 0},
     {0, 0, 0, 5, 0, 0},
     false,
     0,
     0},
    {"WrappedPairIsNoMarket",
     {1, 0, 0},
     {0, 0, 0, 0, 0, 0},
     {0, min32, min32, 0, 0, 0},
     false,
     0,
     0},
};

class Market : public testing::TestWithParam<MarketCase> {};

TEST_P(Market, RatioAndBalance) {
  const MarketCase& c = GetParam();
  // No case expects 42, so a value still there shows that value_market did not write to its
  // outputs.
  Extended ZAQ(42);
  std::int32_t Raznica = 42;
  // An assertion that ends the test, since with the wrong answer the comparisons below would be
  // about the wrong branch.
  ASSERT_EQ(value_market(c.bought, c.sold, extended(c.k), ZAQ, Raznica), c.market);
  if (c.market) {
    // Compared without a tolerance, so a single rounding done in another precision or order can
    // fail the case.
    EXPECT_EQ(to_long_double(ZAQ), c.ZAQ);
    EXPECT_EQ(Raznica, c.Raznica);
  } else {
    EXPECT_EQ(to_long_double(ZAQ), 42);  // left alone without a market
    EXPECT_EQ(Raznica, 42);
  }
}

INSTANTIATE_TEST_SUITE_P(Valuation, Market, testing::ValuesIn(market_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The sum starts from the food and adds the three weighted counts from left to right, rounding
// after each addition. Regrouping the additions in food_value would change these results.
TEST(FoodValue, AddsAndRoundsInTheFixedOrder) {
  // Near 2^65 the extended format steps by 4, so a 1 added there is lost.
  const long double big = 36893488147419103232.0L;  // 2^65
  // The first two coefficients cancel, so the result shows whether the 1 was added after the large
  // terms, and kept, or before them, and lost.
  const Coefficients k = extended({big, -big, 1});
  // (2^65 - 2^65) + 1, not 2^65 + (1 - 2^65)
  EXPECT_EQ(to_long_double(food_value(0, 1, 1, 1, k)), 1);
  // (1 + 2^65) - 2^65, not 1 + (2^65 - 2^65)
  EXPECT_EQ(to_long_double(food_value(1, 1, 1, 0, k)), 0);
}

struct CountCase {
  const char* name;
  long double value;
  std::int32_t count;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

const CountCase count_cases[] = {
    {"Truncates", 12.99L, 12},
    {"TruncatesNegativeTowardZero", -12.99L, -12},
    {"NegativeHalf", -0.5L, 0},
    {"Largest", 2147483647.0L, 2147483647},
    {"Smallest", -2147483648.0L, min32},
    {"TwoTo31Wraps", 2147483648.0L, min32},
    {"ThreeTimesTwoTo30Wraps", 3221225472.0L, -(1 << 30)},
    {"BelowSmallestWraps", -2147483649.0L, 2147483647},
    {"TwoTo32PlusFive", 4294967301.0L, 5},
    {"JustBelowTwoTo32", 4294967295.75L, -1},
    {"NegativeTwoTo32PlusFive", -4294967301.0L, -5},
    {"PastTwoTo63", 9223372036854775815.0L, 7},
    {"PastMinusTwoTo63", -9223372036854775816.0L, -8},
    {"Huge", 1e300L, 0},
    {"Infinite", std::numeric_limits<long double>::infinity(), 0},
    {"NotANumber", std::numeric_limits<long double>::quiet_NaN(), 0},
};

class Count : public testing::TestWithParam<CountCase> {};

TEST_P(Count, KeepsTheLow32Bits) {
  EXPECT_EQ(to_count(to_extended(GetParam().value)), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Valuation, Count, testing::ValuesIn(count_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
