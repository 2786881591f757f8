// The program's extended format against the x87 itself: every operation,
// conversion and text compared bit for bit with long double arithmetic,
// strtold and printf("%.6Lf"), on a table of edge cases and on operands
// chosen, as TestFloat chooses them, to land on and next to rounding
// boundaries.
#include "extended/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "x87.h"

namespace {

// Writes the sign and exponent as four hex digits and the significand as sixteen, so 1 reads
// 3fff:8000000000000000. Results that differ only in the last bit, the sign of a zero or a NaN's
// payload still differ in this text, which a decimal could hide.
std::string bits(Extended v) {
  char text[32];
  // The cast matches the argument to %llx, since std::uint64_t may be unsigned long on a 64-bit
  // platform. The longest text takes 22 bytes with its terminator.
  std::snprintf(text, sizeof text, "%04x:%016llx", v.sign_exponent(),
                static_cast<unsigned long long>(v.significand()));
  return text;
}

std::string bits(long double v) {
  return bits(to_extended(v));
}

// Counts the mismatches of one pair of operands in every operation, and
// reports the first few.
int compare_pair(long double a, long double b, int& reported) {
  // Both sides start from the same bits: the x87 gets a and b, the tested code gets x and y
  // converted from them.
  const Extended x = to_extended(a), y = to_extended(b);
  int wrong = 0;
  const auto fail = [&](const std::string& what, const std::string& got, const std::string& want) {
    ++wrong;
    // The count goes on after the messages stop. Callers pass the same counter to many calls, so
    // the limit of ten holds for a whole test and not for each pair.
    if (reported++ < 10) {
      ADD_FAILURE() << what << " of " << bits(a) << " and " << bits(b) << ": " << got
                    << ", the x87 gives " << want;
    }
  };
  // Operands are taken in the given order only. Subtraction, division and the choice between two
  // NaNs depend on it, so a caller who wants both orders has to call twice.
  for (const char op : {'+', '-', '*', '/'}) {
    const Extended got = extended(op, x, y), want = to_extended(x87(op, a, b));
    // Compares representations, because == would let 0 pass for -0 and would reject a NaN that
    // matches exactly.
    if (!same_bits(got, want)) fail(std::string(1, op), bits(got), bits(want));
  }
  // Volatile copies make the comparisons happen at run time, on values the compiler cannot assume,
  // instead of being folded into constants.
  volatile long double va = a, vb = b;
  // Each row holds the tested answer and then the hardware's. With a NaN on either side all three
  // comparisons have to be false, so the three are checked separately and none is derived from
  // another.
  const bool order[][2] = {{x == y, va == vb}, {x < y, va < vb}, {x > y, va > vb}};
  const char* const names[] = {"==", "<", ">"};
  for (int i = 0; i < 3; ++i) {
    if (order[i][0] != order[i][1])
      fail(names[i], std::to_string(order[i][0]), std::to_string(order[i][1]));
  }
  // Only a is converted to an integer here; b gets its turn when the operands are swapped.
  if (truncate_low32(x) != x87_count(a))
    fail("count", std::to_string(truncate_low32(x)), std::to_string(x87_count(a)));
  return wrong;
}

// ---- Edge cases ------------------------------------------------------------

constexpr std::uint16_t plus = 0, minus = 0x8000;

// The top bit of sign_exponent is the sign and the other 15 are the exponent, biased by 0x3fff.
// The significand carries its integer bit explicitly in bit 63, so make(0x3fff, 1ull << 63) is 1
// and make(0x4000, 1ull << 63) is 2.
long double make(std::uint16_t sign_exponent, std::uint64_t significand) {
  return to_long_double(Extended::from_bits(sign_exponent, significand));
}

// One unit in the last place of 1 is 2 to the power -63, as the significand has 64 bits. These
// constants have to stay above pair_cases: variables in one file that need run-time initialization
// get it in order of definition, and the table is computed from them.
const long double one = 1, ulp_of_one = make(0x3fff - 63, 1ull << 63);
const long double largest = LDBL_MAX, smallest_normal = LDBL_MIN;
// With an exponent field of 0 the integer bit is clear, so the largest subnormal has the 63 lower
// bits set. Adding the smallest subnormal to it carries into bit 63 and gives exactly the smallest
// normal number.
const long double smallest_subnormal = make(0, 1), largest_subnormal = make(0, ~0ull >> 1);
const long double inf = std::numeric_limits<long double>::infinity();
// Bit 62 marks a NaN as quiet. The payloads 1 and 2 differ so that a result shows which of two
// NaNs was passed on.
const long double qnan = make(0x7fff, 0xc000000000000001ull),
                  qnan2 = make(0xffff, 0xc000000000000002ull);
// Bit 62 is clear, which makes this NaN signalling. Its payload must not be zero, or the bits
// would mean infinity.
const long double snan = make(0x7fff, 0x8000000000000005ull),
                  neg_qnan = make(0xffff, 0xc000000000000001ull);

// The name also becomes the test's name, so it has to be unique in the table and made of letters
// and digits.
struct PairCase {
  const char* name;
  long double a, b;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

// A name tells which result the operands were chosen for, but every operation runs on them. In the
// first case 1 + 2^-64 lies halfway between 1 and 1 + 2^-63 and goes to 1, whose last bit is even;
// in the second the lower neighbour is odd, so the tie goes up to 1 + 2^-62.
const PairCase pair_cases[] = {
    {"TieRoundsDownToEven", one, ulp_of_one / 2},
    {"TieRoundsUpToEven", one + ulp_of_one, ulp_of_one / 2},
    {"JustAboveATie", one, ulp_of_one / 2 + ulp_of_one / 4096},
    {"CarryIntoTheExponent", 2 - ulp_of_one, ulp_of_one / 2},
    {"AllOnesTimesAllOnes", 2 - ulp_of_one, 2 - ulp_of_one},
    {"AllOnesOverOneAndAHalf", 2 - ulp_of_one, 1.5L},
    {"CancellationToZero", 1.3L, 1.3L},
    {"CancellationOfAllButOneBit", one + ulp_of_one, one},
    {"FarApart", one, make(0x3fff - 200, 1ull << 63)},
    {"FarApartJustBelow", one, -make(0x3fff - 130, 1ull << 63)},
    {"SubnormalSum", largest_subnormal, smallest_subnormal},
    {"SubnormalDifference", smallest_normal, smallest_subnormal},
    {"SubnormalsMultiplied", largest_subnormal, make(0x3fff + 10, 0xc000000000000000ull)},
    {"ProductBecomesSubnormal", make(0x3fff - 16000, 0xfedcba9876543211ull),
     make(0x3fff - 400, 0x8000000000000001ull)},
    {"ProductRoundsToSmallestSubnormal", make(0x3fff - 16400, 1ull << 63),
     make(0x3fff - 45, 0x8000000000000001ull)},
    {"ProductUnderflowsToZero", smallest_subnormal, make(0x3fff - 2, 1ull << 63)},
    {"SubnormalRoundsUpToNormal", make(0x3fff - 16000, 0xffffffffffffffffull),
     make(0x3fff - 382, 0xffffffffffffffffull)},
    {"QuotientIsSubnormal", smallest_normal, 3},
    {"OverflowToInfinity", largest, largest},
    {"LargestPlusHalfAnUlp", largest, make(0x7ffe - 64, 1ull << 63)},
    {"LargestCoefficientAndReading", DBL_MAX, 2147483647},
    {"SmallestCoefficientAndReading", DBL_MIN, -2147483647.0L - 1},
    {"SmallestOverLargestCoefficient", DBL_MIN, DBL_MAX},
    {"TwoTo31", 2147483648.0L, -2147483648.0L},
    {"TwoTo63", 9223372036854775808.0L, 5},
    {"BeyondTwoTo63", 18446744073709551621.0L, -7},
    {"NegativeZeros", -0.0L, -0.0L},
    {"ZeroAndNegativeZero", 0.0L, -0.0L},
    {"NegativeZeroAndNumber", -0.0L, 1.3L},
    {"InfinityAndInfinity", inf, inf},
    {"InfinityAndMinusInfinity", inf, -inf},
    {"InfinityAndZero", inf, 0},
    {"ZeroAndZero", 0, 0},
    {"NumberOverZero", -1.3L, 0},
    {"NumberOverInfinity", 7, -inf},
    {"QuietNaNAndNumber", qnan, 1},
    {"NumberAndQuietNaN", -1, qnan2},
    {"TwoQuietNaNs", qnan, qnan2},
    {"SignallingAndQuietNaN", snan, qnan},
    {"SignallingNaNAndNumber", 2, snan},
    {"NaNsThatDifferInSignAlone", neg_qnan, qnan},
};

class Pair : public testing::TestWithParam<PairCase> {};

// The swapped call covers the other order of subtraction and division and the integer conversion
// of b. The negated call turns sums of like signs into cancellations and the reverse, so the table
// needs no separate entries for these.
TEST_P(Pair, EveryOperationMatchesTheX87) {
  int reported = 0;
  EXPECT_EQ(compare_pair(GetParam().a, GetParam().b, reported), 0);
  EXPECT_EQ(compare_pair(GetParam().b, GetParam().a, reported), 0);
  EXPECT_EQ(compare_pair(-GetParam().a, GetParam().b, reported), 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, Pair, testing::ValuesIn(pair_cases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Extended, IntegersConvertExactly) {
  // The smallest value is written as a difference because 2147483648 does not fit an int literal.
  const std::int32_t edges[] = {0, 1, -1, 2, 100, 1000000, 2147483647, -2147483647 - 1, 1 << 30};
  std::mt19937 random(7);
  std::vector<std::int32_t> all(std::begin(edges), std::end(edges));
  // The generator yields 32 random bits, and the cast turns the upper half of that range into
  // negative numbers, so both signs are covered.
  for (int i = 0; i < 100000; ++i) all.push_back(static_cast<std::int32_t>(random()));
  for (const std::int32_t v : all) {
    // Volatile again, to have the reference conversion done at run time.
    volatile std::int32_t copy = v;
    ASSERT_EQ(bits(Extended(v)), bits(static_cast<long double>(copy))) << v;
  }
}

// ---- Operands near rounding boundaries ---------------------------------------

// Significands as TestFloat makes them: runs of ones and zeros, the top and
// bottom bits alone, and a few random ones.
std::uint64_t hard_significand(std::mt19937_64& random) {
  // Kind and both bit positions are drawn on every call, whether or not the chosen kind uses them.
  // Bit 63 may come out clear; callers set it where they need a normal number.
  const int kind = static_cast<int>(random() % 6);
  const int a = static_cast<int>(random() % 64), b = static_cast<int>(random() % 64);
  // Ones from the lower of the two positions up to a. With a = 5 and b = 2, 0x3f loses its two
  // lowest bits and leaves 0x3c; when b is not below a, bit a alone remains.
  const std::uint64_t run = (a == 63 ? ~0ull : (2ull << a) - 1) & ~((1ull << (b < a ? b : a)) - 1);
  switch (kind) {
    case 0:
      return random();
    case 1:
      return ~0ull ^ (1ull << a);
    case 2:
      return run;
    case 3:
      return ~run;
    case 4:
      return (1ull << 63) | (1ull << a) | (1ull << b);
    default:
      // Random bits below position a and ones from there up, so that rounding up can carry through
      // a long run.
      return random() | (~0ull << a);
  }
}

// Returns only encodings the x87 accepts: a number with a nonzero exponent and a clear integer bit
// would be an invalid operand, and the comparison would then say nothing about arithmetic.
long double hard_operand(std::mt19937_64& random, int near_exponent) {
  std::uint64_t m = hard_significand(random);
  int e;
  switch (random() % 8) {
    case 0:
      e = static_cast<int>(random() % 0x8000);  // anywhere, infinities and NaNs too
      break;
    case 1:
      e = static_cast<int>(random() % 70);  // subnormal results
      break;
    case 2:
      e = 0x7ffe - static_cast<int>(random() % 70);  // overflowing ones
      break;
    default:  // close to the other operand, where sums round and cancel
      // Five draws in eight end here, from 70 below to 69 above near_exponent. Significands are 64
      // bits wide, so this spans full overlap, partial overlap and operands so far apart that the
      // smaller one only affects rounding.
      e = near_exponent + static_cast<int>(random() % 140) - 70;
  }
  // Values at or below the bottom of the range mostly become the smallest normal exponent, 1, and
  // one time in four 0, which gives subnormals or zero.
  if (e <= 0) e = random() % 4 ? 1 : 0;
  if (e > 0x7fff) e = 0x7fff;
  // The integer bit is set exactly when the exponent is not 0.
  m = e == 0 ? m & ~(1ull << 63) : m | (1ull << 63);
  // Has to follow the clamping, which can itself raise the exponent to 0x7fff. Left alone, the
  // significand usually makes a NaN, signalling or quiet by its bit 62.
  if (e == 0x7fff && random() % 2) m = 1ull << 63;  // an infinity rather than a NaN
  const std::uint16_t sign = random() % 2 ? minus : plus;
  return make(static_cast<std::uint16_t>(sign | e), m);
}

TEST(Extended, MillionsOfHardOperandsMatchTheX87) {
  // A fixed seed makes a failing pair come back on every run.
  std::mt19937_64 random(20261223);
  int reported = 0, wrong = 0;
  constexpr int pairs = 1500000;
  for (int i = 0; i < pairs; ++i) {
    const long double a = hard_operand(random, static_cast<int>(random() % 0x7fff));
    // The second operand is drawn around the exponent of the first, so a has to be drawn before b.
    // Two independent exponents would seldom be close enough for a sum to round or cancel.
    const long double b = hard_operand(random, to_extended(a).biased_exponent());
    wrong += compare_pair(a, b, reported);
  }
  EXPECT_EQ(wrong, 0) << "of " << pairs << " pairs";
}

// ---- Decimal text ----------------------------------------------------------

// Compares the conversion of text with strtold's; false on a mismatch.
bool same_as_strtold(const std::string& text) {
  Extended got;
  // A refusal counts as a mismatch here, so this helper is only for texts the grammar allows.
  if (!from_decimal(text, got)) {
    ADD_FAILURE() << "not taken as a number: " << text.substr(0, 80);
    return false;
  }
  const long double want = std::strtold(text.c_str(), nullptr);
  // Bit equality also checks the sign of zero, for example that "-0" and "-1e-5000" keep theirs.
  if (same_bits(got, to_extended(want))) return true;
  // Some inputs run to a million digits, so the message quotes only the start.
  ADD_FAILURE() << text.substr(0, 200) << (text.size() > 200 ? "..." : "") << ": " << bits(got)
                << ", strtold gives " << bits(want);
  return false;
}

TEST(Decimal, EdgesReadAsStrtoldReadsThem) {
  // Several entries sit on or beside a tie. 18446744073709551617 is 2^64 + 1, halfway between two
  // representable numbers, and goes to the even 2^64; 36893488147419103233 is 2^65 + 1, only a
  // quarter of the way to the next one, and goes down. The twenty-digit exponents exceed a 64-bit
  // integer, and with a zero mantissa the value must still be zero.
  const std::string edges[] = {
      "0",
      "-0",
      "+0",
      "0.0",
      ".0",
      "0.",
      "00000",
      "1",
      "-1",
      "1.3",
      "0.1",
      ".5",
      "5.",
      "-.5e0",
      "2.0",
      "+2",
      "0.2e1",
      "20e-1",
      "2E0",
      "1e0",
      "1e+0",
      "1e-0",
      "2.2250738585072014e-308",
      "2.2250738585072013e-308",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.18973149535723176502e+4932",
      "1.18973149535723176503e+4932",
      "1.1897314953572317650857593266280071308e4932",
      "1.2e4932",
      "1e4933",
      "1e5000",
      "3.64519953188247460253e-4951",
      "1.82259976594123730126e-4951",
      "1.8225997659412373012642029668097099081e-4951",
      "1.8225997659412373013e-4951",
      "1.82e-4951",
      "1e-4951",
      "1e-5000",
      "0.000e-9999",
      "1e-400",
      "1e400",
      "1e-310",
      "18446744073709551615",
      "18446744073709551616",
      "18446744073709551617",
      "36893488147419103231",
      "36893488147419103233",
      "9223372036854775808.5",
      "4294967295.75",
      "0.0000006",
      "123456789012345678901234567890",
      "0.000000000000000000000000000000000000000000001",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "0e99999999999999999999",
      "8589934592",
      "2147483647",
      "-2147483648",
  };
  // The result can be dropped because the helper has already recorded any failure.
  for (const std::string& text : edges) same_as_strtold(text);
}

TEST(Decimal, OnlyTheGrammarIsTaken) {
  // strtold cannot serve as the reference here: it accepts "0x10", "nan", "inf" and leading
  // blanks, and it reads a valid prefix of texts such as "1,5".
  for (const char* text : {"", "-", "+", ".", "e5", "1e", "1e+", "1..2", "1.2.3", "0x10", "nan",
                           "inf", "1,5", " 1", "1 ", "--1", "1e5.5", "1ee5"}) {
    // The starting value of 42 shows that a refused text leaves the output as it was.
    Extended v(42);
    EXPECT_FALSE(from_decimal(text, v)) << text;
    EXPECT_TRUE(v == Extended(42)) << text;
  }
}

TEST(Decimal, LongDigitStringsReadAsStrtoldReadsThem) {
  // Over a million digits without an exponent: far beyond the largest finite value, so the
  // expected result is infinity.
  same_as_strtold(std::string(1 << 20, '1'));
  // The zeros and the exponent nearly cancel: 10^-20001 times 10^20000 is 0.1. Judging the size
  // from the exponent or from the zeros alone would give infinity or zero.
  same_as_strtold("0." + std::string(20000, '0') + "1e20000");
  // The last digit is far too small to change the result from 1, but it still has to be read past
  // 30000 zeros.
  same_as_strtold("1." + std::string(30000, '0') + "1");
  same_as_strtold(std::string(4931, '9') + "." + std::string(15000, '9'));
  // Just under 10^-4950, about 2.74 times the smallest subnormal, so nearly all precision is gone
  // and the value rounds to three of those units.
  same_as_strtold("0." + std::string(4950, '0') + std::string(13000, '9'));
}

// Digit strings of exact values: a fixed-point decimal, added and halved.
std::string add_decimals(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // Digits are matched from the right, so both texts need the same number of decimals; their
  // lengths may differ. "95" and "7" give 2 carry 1, then 0 carry 1, then 1, which is "102".
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    const int d = carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) +
                  (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    sum.insert(sum.begin(), static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  return sum;
}

// Halving is done as times five with the point moved one place left, which never leaves a
// remainder. The product is one digit longer than the input, possibly with a leading zero: "26"
// gives "130" and "12" gives "060". The carry is at most 4, so it fits that one digit.
std::string times_5(const std::string& a) {
  std::string product(a.size() + 1, '0');
  int carry = 0;
  for (std::size_t i = a.size(); i > 0; --i) {
    const int d = (a[i - 1] - '0') * 5 + carry;
    product[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  product[0] = static_cast<char>('0' + carry);
  return product;
}

// The exact decimal text of the point halfway between a positive finite
// value and the next one up, in fixed notation.
std::string midpoint(long double x) {
  // The next value up must be finite; the caller skips those for which it is not.
  const long double y = std::nextafter(x, inf);
  const Extended e = to_extended(x);
  // Subnormals have the exponent field 0 but the same scale as field 1.
  const int biased = e.biased_exponent() == 0 ? 1 : e.biased_exponent();
  // The lowest significand bit of x is worth 2^-(63 - (biased - 16383)), and 2^-k needs exactly k
  // decimals. For 1 that is 63 places; where the lowest bit is worth 1 or more, none are needed.
  // The neighbour y is a multiple of the same bit, so it fits too.
  const int places = 63 - (biased - 16383) > 0 ? 63 - (biased - 16383) : 0;
  const auto digits = [&](long double v) {
    // The 6000 spare bytes hold the integer part, at most 4933 digits, with the point and
    // terminator. The text is then cut to the length snprintf returns, which is right only while
    // nothing was truncated.
    std::string text(static_cast<std::size_t>(places) + 6000, '\0');
    text.resize(static_cast<std::size_t>(std::snprintf(&text[0], text.size(), "%.*Lf", places, v)));
    // Without the point both texts are integers scaled by the same power of ten, as add_decimals
    // needs.
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
  };
  std::string half = times_5(add_decimals(digits(x), digits(y)));  // (x + y) / 2, one place more
  const std::size_t fraction = static_cast<std::size_t>(places) + 1;
  if (half.size() <= fraction) half.insert(0, fraction + 1 - half.size(), '0');
  // The point goes back in by counting from the end, where the number of decimals is known; the
  // integer part varies in length.
  half.insert(half.size() - fraction, ".");
  return half;
}

// The midpoint in scientific notation, the point after its first digit.
std::string scientific(const std::string& fixed) {
  std::string digits = fixed;
  const std::size_t point = digits.find('.');
  digits.erase(point, 1);
  const std::size_t first = digits.find_first_not_of('0');
  // The exponent is the distance from the point to the first nonzero digit. For "0.0125" the point
  // is at 1 and the digits "00125" start at 2, giving 1 - 2 - 1 = -2 and the text "1.25e-2".
  const long exponent = static_cast<long>(point) - static_cast<long>(first) - 1;
  return digits.substr(first, 1) + "." + digits.substr(first + 1) + "e" + std::to_string(exponent);
}

TEST(Decimal, HalfwayPointsAndTheirNeighboursReadAsStrtoldReadsThem) {
  std::mt19937_64 random(4951);
  std::vector<long double> values = {1.3L,
                                     1,
                                     2 - ulp_of_one,
                                     smallest_subnormal,
                                     largest_subnormal,
                                     smallest_normal,
                                     DBL_MAX,
                                     DBL_MIN,
                                     std::nextafter(largest, 0.0L)};
  for (int i = 0; i < 3000; ++i) {
    // Mostly near the sizes of coefficients, where the texts are short.
    const int e = i % 50 == 0 ? static_cast<int>(random() % 0x7ffe) + 1
                              : 0x3fff + static_cast<int>(random() % 400) - 200;
    values.push_back(make(static_cast<std::uint16_t>(e), hard_significand(random) | 1ull << 63));
  }
  int wrong = 0;
  for (const long double x : values) {
    // The largest finite value has infinity above it and so no midpoint to write out.
    if (!std::isfinite(std::nextafter(x, inf))) continue;
    const std::string exact = midpoint(x);
    std::string below = exact, above = exact + "000000000001";
    below.back() = '4';  // every such midpoint ends in 5
    below += "99999999";
    // The exact text must round to even, while the one with a tiny tail must round up however far
    // behind the tie that tail stands. The scientific form must give the same result as the fixed
    // one, and the negated text must round by magnitude.
    for (const std::string& text : {exact, below, above, scientific(exact), "-" + exact})
      wrong += !same_as_strtold(text);
    // Each mismatch prints long texts, so the loop gives up early. No final check is needed, as
    // the failures are already recorded.
    if (wrong > 10) break;
  }
}

TEST(Decimal, RandomNumbersReadAsStrtoldReadsThem) {
  std::mt19937_64 random(1300);
  int wrong = 0;
  for (int i = 0; i < 200000 && wrong < 10; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    // Mostly up to 21 digits, enough to identify any 64-bit significand, and sometimes up to 60,
    // where the surplus digits decide the rounding.
    const int length = 1 + static_cast<int>(random() % (random() % 8 ? 21 : 60));
    // Can be equal to or beyond the length, and then no point is written. A value of 0 gives texts
    // such as ".123".
    const int point = static_cast<int>(random() % (length + 2));
    for (int k = 0; k < length; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 3) {
      // The wide range passes both ends of the format, near 10^4932 and 10^-4951, so overflow and
      // underflow occur as well.
      const int range = random() % 4 ? 400 : 10000;
      text += "e" + std::to_string(static_cast<int>(random() % (2 * range)) - range);
    }
    wrong += !same_as_strtold(text);
  }
}

// ---- Six decimals ----------------------------------------------------------

TEST(Fixed6, WritesAsPrintfWrites) {
  std::vector<long double> values = {
      0,          -0.0L,       1,          -1,         0.5L,       1.3L,
      87.5L,      200.0L / 3,  0.0000005L, 0.0000015L, 0.0000025L, -0.0000005L,
      0.0000004L, 99.9999995L, 1e20L,      largest,    -largest,   smallest_subnormal,
      DBL_MAX,    inf,         -inf,       qnan,       neg_qnan};
  std::mt19937_64 random(6);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t q = random() >> (random() % 64);
    // An odd multiple of 1/128, which is 7812.5 millionths, always ends in half a millionth. The
    // value is exact: q | 1 fits the 64-bit significand, and dividing by 128 changes only the
    // exponent.
    const long double tie = static_cast<long double>(q | 1) / 128;  // n + 1/2 millionths
    values.push_back(tie);
    // The closest values on either side of the tie must round away from it, which fails if any low
    // bit is lost before rounding.
    values.push_back(std::nextafter(tie, inf));
    values.push_back(std::nextafter(tie, -inf));
    const int e = i % 100 == 0 ? static_cast<int>(random() % 0x7ffe) + 1
                               : 0x3fff + static_cast<int>(random() % 160) - 100;
    values.push_back(make(static_cast<std::uint16_t>((random() % 2 ? minus : plus) | e),
                          hard_significand(random) | 1ull << 63));
  }
  int wrong = 0;
  for (const long double v : values) {
    const std::string got = fixed6(to_extended(v)), want = x87_fixed6(v);
    if (got != want && wrong++ < 10)
      ADD_FAILURE() << bits(v) << ": " << got.substr(0, 80) << ", printf gives "
                    << want.substr(0, 80);
  }
  EXPECT_EQ(wrong, 0);
}

// ---- The shortest decimal ---------------------------------------------------

// A decimal's significant digits and the exponent of the first, from text
// with or without an exponent: "0.0125" and "1.25e-2" are both {"125", -2}.
std::pair<std::string, int> significant(const std::string& text) {
  const std::size_t e = text.find_first_of("eE");
  std::string mantissa = text.substr(0, e);
  int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  // The sign is dropped here, so callers compare it separately.
  if (!mantissa.empty() && mantissa[0] == '-') mantissa.erase(0, 1);
  const std::size_t point = mantissa.find('.');
  std::string digits = mantissa;
  if (point != std::string::npos) digits.erase(point, 1);
  // First the exponent of the first written digit, then lowered by the leading zeros. "0.0125"
  // starts at 0 and has two zeros before the 1, giving -2.
  exponent += static_cast<int>(point == std::string::npos ? mantissa.size() : point) - 1;
  const std::size_t lead = digits.find_first_not_of('0');
  exponent -= static_cast<int>(lead);
  digits = digits.substr(lead);
  // Trailing zeros carry no value, and cutting them makes "1.50" and "1.5" equal.
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

// The fewest digits that printf can write and strtold reads back as v.
std::string x87_shortest(long double v) {
  char text[64];
  // The loop has no bound of its own. It ends by precision 20 at the latest, since 21 significant
  // digits identify every finite value. A NaN must not be passed in, as it never equals what is
  // read back.
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*Le", precision, v);
    if (std::strtold(text, nullptr) == v) return text;
  }
}

TEST(ShortestDecimal, IsTheFewestDigitsThatPrintfRoundsAndStrtoldReadsBack) {
  std::vector<long double> values = {1,
                                     2,
                                     4,
                                     0.1L,
                                     1.3L,
                                     2.5L,
                                     -0.5L,
                                     1.0L / 3,
                                     1e21L,
                                     1e-7L,
                                     1e-6L,
                                     123456.789L,
                                     1e-300L,
                                     DBL_MAX,
                                     DBL_MIN,
                                     largest,
                                     smallest_subnormal,
                                     99999999999999999999.0L,
                                     1e20L,
                                     0.000001234L};
  std::mt19937_64 random(21);
  for (int i = 0; i < 4000; ++i) {
    // Nine in ten exponents lie roughly in the range of a double; the tenth comes from the whole
    // extended range.
    const int e = i % 10 == 0 ? static_cast<int>(random() % 0x7ffe) + 1
                              : 0x3fff + static_cast<int>(random() % 2100) - 1050;
    values.push_back(make(static_cast<std::uint16_t>((random() % 2 ? minus : plus) | e),
                          hard_significand(random) | 1ull << 63));
    values.push_back(static_cast<long double>(random() % 100000) / 1000);  // as typed
  }
  int wrong = 0;
  for (const long double v : values) {
    const std::string got = shortest_decimal(to_extended(v)), want = x87_shortest(v);
    // Digits, exponent and sign are compared instead of the texts, because printf's %Le always
    // writes an exponent while shortest_decimal often does not.
    const bool same = significant(got) == significant(want) && (got[0] == '-') == (want[0] == '-');
    if (!same && wrong++ < 10) ADD_FAILURE() << bits(v) << ": " << got << ", printf gives " << want;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ShortestDecimal, WritesAnExponentOnlyForTheVeryLargeAndSmall) {
  // The pairs 1e20 and 1e21, and 1e-6 and 1.5e-7, stand on either side of the switch between plain
  // and exponent notation. A negative zero keeps its sign.
  const std::pair<long double, const char*> cases[] = {
      {0, "0"},        {-0.0L, "-0"},       {2, "2"},
      {0.1L, "0.1"},   {-2.5L, "-2.5"},     {1e20L, "100000000000000000000"},
      {1e21L, "1e21"}, {1e-6L, "0.000001"}, {1.5e-7L, "1.5e-7"},
      {inf, "inf"},    {-inf, "-inf"},      {qnan, "nan"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(shortest_decimal(to_extended(v)), text) << text;
}

}  // namespace
