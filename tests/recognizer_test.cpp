// The digit recognizer on hand-made ink grids.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "bmp8/bmp8.h"

namespace {

// The game font's distinguishing column of each digit, foot first, as drawn
// on the statistics screen.
const char* const game_font[10] = {
    "..#.....#..",  // 0
    "#..........",  // 1
    "#......##..",  // 2
    "..###......",  // 3
    ".#########.",  // 4
    "..####...#.",  // 5
    "..#####....",  // 6
    "##.......#.",  // 7
    "..##....#..",  // 8
    ".....####..",  // 9
};

// `at` and the pattern's length index the grid unchecked in `grid`, so both must stay within its
// bounds. A pattern may stop early, as "##" does, and its remaining rows stay blank.
struct Column {
  int at;
  const char* pattern;  // rows 0 to 10, or more; '#' ink, '.' blank, a digit that value
};

// `w` may be zero, negative or far beyond the grid, and cases use all three. `expected` is the
// signed, wrapped value, so ten digits can give a negative one.
struct GridCase {
  const char* name;
  std::vector<Column> columns;
  std::int32_t w;
  Reading expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the struct's raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.name;
}

class Recognize : public testing::TestWithParam<GridCase> {};

// A grid holding just these columns; it is large, so it is not on the stack.
const Grid& grid(const std::vector<Column>& columns) {
  // One buffer serves every call, so a returned reference shows the new columns after the next
  // call; two grids can't be held side by side.
  static Grid a;
  // The buffer outlives each test, so without this the ink of an earlier case would still stand in
  // the next one.
  std::memset(a, 0, sizeof a);
  for (const Column& c : columns) {
    for (int r = 0; c.pattern[r]; ++r) {
      const char p = c.pattern[r];
      // A digit character stores its own value: '7' gives 7 and '1' gives 1, neither ink nor
      // blank. A '3' would be the same as '#'.
      a[r][c.at] = p == '#' ? 3 : p == '.' ? 0 : static_cast<std::uint16_t>(p - '0');
    }
  }
  return a;
}

TEST_P(Recognize, ReadsTheNumber) {
  EXPECT_EQ(recognize(grid(GetParam().columns), GetParam().w), GetParam().expected);
}

// Each digit of a number in tight glyphs: its column, then its advance.
std::vector<Column> tight(const std::string& digits, int at = 0) {
  // Indexed by digit. An entry shorter than the recognizer's own step would put the next telling
  // column where the scan skips it. The 1 needs 2, as it reads only with a blank column after it.
  const int advance[10] = {6, 2, 1, 1, 2, 1, 5, 4, 5, 5};
  std::vector<Column> columns;
  for (char d : digits) {
    columns.push_back({at, game_font[d - '0']});
    // For "007" the columns are 0, 6 and 12.
    at += advance[d - '0'];
  }
  return columns;
}

// The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 doesn't fit an int, so
// negating it would not give an int.
const GridCase grid_cases[] = {
    {"Blank", {}, 70, 0},
    {"Zero", {{0, game_font[0]}}, 70, 0},
    {"One", {{0, game_font[1]}}, 70, 1},
    {"Two", {{0, game_font[2]}}, 70, 2},
    {"Three", {{0, game_font[3]}}, 70, 3},
    {"Four", {{0, game_font[4]}}, 70, 4},
    {"Five", {{0, game_font[5]}}, 70, 5},
    {"Six", {{0, game_font[6]}}, 70, 6},
    {"Seven", {{0, game_font[7]}}, 70, 7},
    {"Eight", {{0, game_font[8]}}, 70, 8},
    {"Nine", {{0, game_font[9]}}, 70, 9},
    {"AllDigitsInTightGlyphs", tight("1234567890"), 70, 1234567890},
    {"WidthZeroReadsNothing", {{0, game_font[7]}}, 0, 0},
    {"NegativeWidthReadsNothing", {{0, game_font[7]}}, -5, 0},
    {"ColumnsFromTheWidthOnAreNotRead", {{0, game_font[3]}, {1, game_font[3]}}, 1, 3},
    {"OneAtTheLastColumnSeesBlankAfterIt",
     {{0, game_font[3]}, {1, game_font[1]}, {2, "##"}},
     2,
     31},
    {"OneWithInkNextToItIsNoDigit", {{5, game_font[1]}, {6, "......#...."}}, 70, 0},
    {"UnknownColumnAdvancesByOne",
     {{0, game_font[3]}, {1, "#.#.#.#.#.."}, {2, game_font[7]}},
     70,
     37},
    {"ScanGoesOnAfterTheSevensAdvance",
     {{0, game_font[3]},
      {2, game_font[7]},
      {3, game_font[2]},
      {5, game_font[2]},
      {6, game_font[5]}},
     70,
     375},
    {"SixSkipsFourColumns",
     {{10, game_font[6]},
      {11, game_font[1]},
      {12, game_font[2]},
      {13, game_font[3]},
      {14, game_font[5]},
      {15, game_font[8]}},
     70,
     68},
    {"OtherValuesAreNeitherInkNorBlank", {{0, "..###7....."}, {2, "..###....1."}}, 70, 0},
    {"InkInRowTenSpoilsAColumn", {{0, "..###.....#"}}, 70, 0},
    {"RowsFromElevenOnAreIgnored", {{0, "..###......#####"}}, 70, 3},
    {"LeadingZerosVanish", tight("007"), 70, 7},
    {"TenDigitsWrap", tight("2147483648"), 70, -2147483647 - 1},
    {"TenNinesWrapTwice", tight("9999999999"), 70, 1410065407},  // 9999999999 - 2 * 2^32
    {"ColumnsPastTheGridAreBlank", {{99, game_font[1]}}, 100, 1},
    {"WidthBeyondTheGridReadsTheGridOnly", {{98, game_font[2]}, {99, game_font[1]}}, 400, 21},
    {"HugeWidthEndsAtTheGrid", {{0, game_font[9]}}, 2147483647, 9},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Grids, Recognize, testing::ValuesIn(grid_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A lone 0 and an empty cell both read 0; only the count of digits found
// tells them apart.
TEST(Recognize, CountsTheDigitsItFinds) {
  // In the last case the digits stand at columns 10 and 11, and a width of 10 ends at column 9.
  const struct {
    const char* name;
    std::vector<Column> columns;
    std::int32_t w;
    int digits;
  } cases[] = {
      {"Blank", {}, 70, 0},
      {"LoneZero", tight("0"), 70, 1},
      {"LeadingZerosCount", tight("007"), 70, 3},
      {"TenDigits", tight("2147483648"), 70, 10},
      {"UnknownColumnsDoNot", {{0, "#.#.#.#.#.."}, {4, "..###7....."}}, 70, 0},
      {"OneWithInkNextToItDoesNot", {{5, game_font[1]}, {6, "......#...."}}, 70, 0},
      {"ColumnsPastTheWidthDoNot", tight("35", 10), 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No count is negative, so a call that leaves this unwritten fails even where 0 is expected.
    int digits = -1;
    recognize(grid(c.columns), c.w, &digits);
    EXPECT_EQ(digits, c.digits);
  }
}

}  // namespace
