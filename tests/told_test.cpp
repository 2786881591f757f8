// When a screen tells its font: the bounds of evidence of the weighing, on
// looks made by hand, each digit its template's column in the ink at a
// column given and nothing else drawn but what a case adds. Each case is a
// mark the screen names where it tells enough, and one it cannot name where
// it tells less.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "picture/digits.h"
#include "picture/look.h"
#include "reading/evidence.h"

namespace {

constexpr Colour ground = 0x10;

// A cell: its digits at their telling columns, and ink added in columns.
struct Drawing {
  std::vector<std::pair<int, int>> digits;      // digit, telling column
  std::vector<std::pair<int, int>> extra = {};  // column, rows
};

int code_of(int digit) {
  for (const Template& t : templates)
    if (t.digit == digit) {
      int code = 0;
      for (int r = 0; r < glyph_rows; ++r) code |= (t.column[r] == '#') << r;
      return code;
    }
  return 0;
}

struct Screenful {
  CellLooks looks = CellLooks(cell_count);
  CellPixels pixels = CellPixels(cell_count);
  ScreenReading s;
};

Screenful drawn(const std::vector<Drawing>& cells) {
  Screenful f;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    CellLook& l = f.looks[i];
    l.w = 70;
    for (const auto& [digit, column] : cells[i].digits)
      l.ink[column] = static_cast<std::uint16_t>(code_of(digit));
    for (const auto& [column, rows] : cells[i].extra)
      l.ink[column] = static_cast<std::uint16_t>(l.ink[column] | rows);
    int column[grid_size + 1] = {};
    for (int c = 0; c < l.w; ++c) {
      l.drawn[c] = l.ink[c];
      column[c] = l.ink[c];
      for (int r = 0; r < glyph_rows; ++r)
        f.pixels[i].at[r][c] = l.ink[c] >> r & 1 ? game_ink : ground;
    }
    for (int r = 0; r < glyph_rows; ++r)
      for (int c = l.w; c < grid_size; ++c) f.pixels[i].at[r][c] = no_colour;
    l.reading = scan_columns(column, l.w, &l.count, nullptr, l.matches);
    l.colours.put(ground, 1);
    l.colours.put(game_ink, 1);
    l.ground = ground;
    f.s.readings[i] = l.reading;
    f.s.digits[i] = l.count;
  }
  weigh_evidence(f.looks, game_ink, f.s, [&]() -> const CellPixels& { return f.pixels; });
  return f;
}

std::vector<Drawing> repeated(const Drawing& d, int times) {
  return std::vector<Drawing>(static_cast<std::size_t>(times), d);
}

std::vector<Drawing> operator+(std::vector<Drawing> a, const std::vector<Drawing>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Drawing twelve{{{1, 0}, {2, 7}}};  // "12", its 2 seven columns on
Drawing twelve_at(int pitch) {
  return {{{1, 0}, {2, pitch}}};
}
// Pairs of digits that close no loop, each once.
const std::vector<Drawing> apart{{{{3, 0}, {4, 7}}},
                                 {{{5, 0}, {6, 7}}},
                                 {{{7, 0}, {8, 7}}},
                                 {{{9, 0}, {0, 7}}},
                                 {{{3, 0}, {5, 7}}}};

struct ToldCase {
  const char* name;
  std::vector<Drawing> cells;
  std::map<int, Doubt> doubted;  // every other cell is left alone
};

void PrintTo(const ToldCase& c, std::ostream* os) {
  *os << c.name;
}

const ToldCase told_cases[] = {
    // Three loops that keep tell the pitches once the cell that breaks
    // them is left out, and two do not: "12" shown in four cells, or in
    // three, and once closer.
    {"ThreeLoopsKept",
     repeated(twelve, 4) + std::vector<Drawing>{twelve_at(6)},
     {{4, Doubt::too_close}}},
    {"TwoLoopsKept", repeated(twelve, 3) + std::vector<Drawing>{twelve_at(6)}, {}},
    // One mark's cells are two at most, as a mark may tie with one: the
    // two are named, and three cells that break the loops are no mark's.
    {"TwoCellsBreakTheLoops",
     repeated(twelve, 4) + std::vector<Drawing>{twelve_at(6), twelve_at(8)},
     {{4, Doubt::too_close}, {5, Doubt::too_far}}},
    {"ThreeCellsBreakTheLoops",
     repeated(twelve, 4) + std::vector<Drawing>{twelve_at(6), twelve_at(8), twelve_at(9)},
     {}},
    // Where more cells break them, a quarter of the cells that show pairs
    // may, if four loops keep without them.
    {"FourLoopsKeptBesideAQuarter",
     repeated(twelve, 5) + std::vector<Drawing>(apart.begin(), apart.begin() + 4) +
         std::vector<Drawing>{twelve_at(6), twelve_at(8), twelve_at(9)},
     {{9, Doubt::too_close}, {10, Doubt::too_far}, {11, Doubt::too_far}}},
    {"ThreeLoopsKeptBesideAQuarter",
     repeated(twelve, 4) + apart + std::vector<Drawing>{twelve_at(6), twelve_at(8), twelve_at(9)},
     {}},
    // Three cells that break them are more than a quarter of the ten or
    // eleven that show pairs, and their broken loops more than a quarter of
    // all: seven loops beside them, or four and three pairs apart.
    {"SevenLoopsBesideThreeThatBreak",
     repeated(twelve, 7) + std::vector<Drawing>{twelve_at(6), twelve_at(8), twelve_at(9)},
     {}},
    {"FourLoopsKeptBesideMoreThanAQuarter",
     repeated(twelve, 5) + std::vector<Drawing>(apart.begin(), apart.begin() + 3) +
         std::vector<Drawing>{twelve_at(6), twelve_at(8), twelve_at(9)},
     {}},
    // A font tells its shapes where three quarters of the occurrences agree:
    // eight 0s, drawn alike but for ink in the columns their advance passes
    // over, in one of them or in three.
    {"SevenOfEightAlike",
     repeated({{{0, 0}, {0, 10}}}, 3) + std::vector<Drawing>{{{{0, 0}, {0, 10}}, {{3, 0x10}}}},
     {{3, Doubt::glyph}}},
    {"FiveOfEightAlike",
     repeated({{{0, 0}, {0, 10}}}, 2) +
         std::vector<Drawing>{{{{0, 0}, {0, 10}}, {{3, 0x10}}},
                              {{{0, 0}, {0, 10}}, {{2, 0x08}, {13, 0x20}}}},
     {}},
};

class Told : public testing::TestWithParam<ToldCase> {};

TEST_P(Told, NamesTheMarkWhereTheScreenTellsEnough) {
  const Screenful f = drawn(GetParam().cells);
  for (int i = 0; i < cell_count; ++i) {
    const auto want = GetParam().doubted.find(i);
    EXPECT_EQ(static_cast<int>(f.s.why[i]),
              static_cast<int>(want == GetParam().doubted.end() ? Doubt::none : want->second))
        << "cell " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Told, testing::ValuesIn(told_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
