// Marks are not digits. A dot, a text cursor or a bar in the ink's colour
// after a number, a line through one of its digits, a second number in its
// cell, and the mouse pointer laid over it each make the cell doubtful: its
// reading is kept, marked, and the game unsure, or, with most cells
// doubtful, the picture is not valued. Numbers read without a mark read as
// before, in the example's font and in two of other widths.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.h"
#include "fonts.h"
#include "formats.h"
#include "reading/screen.h"

namespace {

ScreenReading read_picture(const std::string& file) {
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  return PictureReader().read(source, "p");
}

struct FontCase {
  const char* name;
  Font font;
};

void PrintTo(const FontCase& c, std::ostream* os) {
  *os << c.name;
}

const FontCase fonts[] = {
    {"Legible", legible_font},
    {"NarrowBlocks", narrow_blocks},
    {"WideBlocks", wide_blocks},
};

// The example's numbers in the font, each at the start of its cell.
Bitmap screen_in(const Font& font, const Screen& screen = sample_screen) {
  Bitmap bmp(1024, 768, 0x1c);
  paint_screen(bmp, screen, font);
  return bmp;
}

// The first column after a number painted at the start of cell i of a row,
// where the next glyph would stand.
std::int64_t after(const std::string& number, int i, const Font& font) {
  return first_column + column_step * i + painted_width(number, font) + font.gap;
}

void ink_at(Bitmap& bmp, std::int64_t row, std::int64_t column, int from_row, int to_row,
            const Font& font) {
  for (int r = from_row; r <= to_row; ++r) bmp.put(row + r, column, font.ink);
}

struct Mark {
  const char* name;
  int cell;             // in the cell table's order
  std::string reading;  // what its cell reads, mark and all
  std::function<void(Bitmap&, const Font&)> draw;
};

const Mark marks[] = {
    {"FullStopAfterANumber", 14, "2501",
     [](Bitmap& b, const Font& f) { ink_at(b, sold_row, after("250", 2, f), 0, 0, f); }},
    {"TextCursorAfterANumber", 14, "2501",
     [](Bitmap& b, const Font& f) {
       for (int k = 0; k < 4; ++k) ink_at(b, sold_row, after("250", 2, f) + k, 0, 0, f);
     }},
    {"BarAfterANumber", 14, "2504",
     [](Bitmap& b, const Font& f) { ink_at(b, sold_row, after("250", 2, f), 1, 9, f); }},
    // A frame of another screen, through the telling column of a 1.
    {"LineThroughTheFirstDigit", 0, "84500",
     [](Bitmap& b, const Font& f) {
       ink_at(b, gathered_row, first_column + telling_column('1', f), 0, 10, f);
     }},
    {"LineThroughTheFirstDigitOfAnother", 6, "200",
     [](Bitmap& b, const Font& f) {
       ink_at(b, bought_row, first_column + telling_column('1', f), 0, 10, f);
     }},
    // Two numbers a digit's width apart in one cell.
    {"TwoNumbersInACell", 14, "1320",
     [](Bitmap& b, const Font& f) {
       paint_over_cell(b, sold_row, first_column + 2 * column_step, 0x1c);
       const std::int64_t end = b.paint(sold_row, first_column + 2 * column_step, "13", f);
       b.paint(sold_row, end + painted_width("0", f) + f.gap, "20", f);
     }},
};

class Marked : public testing::TestWithParam<FontCase> {};

TEST_P(Marked, CleanScreenReadsWithoutAWarning) {
  const Font& font = GetParam().font;
  for (const std::string& file :
       {screen_in(font).file(), png_file(screen_in(font)), truecolour_bmp(screen_in(font), 24)}) {
    const ScreenReading s = read_picture(file);
    EXPECT_TRUE(s.read);
    EXPECT_FALSE(unsure(s));
    EXPECT_EQ(s.messages, std::vector<std::string>{});
  }
}

TEST_P(Marked, MarkDoubtsItsCellAndKeepsTheReading) {
  const Font& font = GetParam().font;
  for (const Mark& mark : marks) {
    SCOPED_TRACE(mark.name);
    Bitmap bmp = screen_in(font);
    mark.draw(bmp, font);
    for (const std::string& file : {bmp.file(), png_file(bmp)}) {
      const ScreenReading s = read_picture(file);
      ASSERT_TRUE(s.read) << (s.messages.empty() ? "" : s.messages.back());
      EXPECT_EQ(std::to_string(s.readings[mark.cell]), mark.reading);
      EXPECT_TRUE(s.doubtful[mark.cell]);
      EXPECT_TRUE(unsure(s));
      for (int i = 0; i < cell_count; ++i)
        if (i != mark.cell) {
          EXPECT_FALSE(s.doubtful[i]) << "cell " << i;
        }
      ASSERT_EQ(s.messages.size(), 1u);
      EXPECT_NE(s.messages[0].find(std::string(cells[mark.cell].what) + ": " + mark.reading + "?"),
                std::string::npos)
          << s.messages[0];
    }
  }
}

// A black-outlined white arrow, its tip at the place given, as the mouse
// pointer stands over a screenshot taken with it.
void pointer_at(Bitmap& bmp, std::int64_t row, std::int64_t column) {
  for (int y = 0; y < 17; ++y) {
    const int width = y < 12 ? y + 1 : 5 - (y - 12);
    for (int x = 0; x < width; ++x)
      bmp.put(row - y, column + x, x == 0 || x == width - 1 || y == 11 ? 0x00 : 0xff);
  }
}

// Laid anywhere over a number, the pointer never changes a reading without
// a word: a cell whose reading it changed is named in a warning, but where
// the glyph it hides stands beside a digit whose glyph the cell alone tells
// (fonts.h); almost every other cell it lies on is named, all but those it
// touches at its tip; and the BMP weighs every cell as its PNG does.
TEST_P(Marked, PointerNeverChangesANumberSilently) {
  const Font& font = GetParam().font;
  std::uint32_t seed = 17;
  const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  const std::int64_t rows[] = {gathered_row, bought_row, sold_row};
  int named = 0;
  for (int k = 0; k < 100; ++k) {
    const int cell = static_cast<int>(next() % cell_count);
    const std::string& number =
        (cell < 6    ? sample_screen.gathered
         : cell < 12 ? sample_screen.bought
                     : sample_screen.sold)[static_cast<std::size_t>(cell % 6)];
    Bitmap bmp = screen_in(font);
    const std::int64_t column =
        first_column + column_step * (cell % 6) +
        static_cast<std::int64_t>(next() % static_cast<std::uint32_t>(painted_width(number, font)));
    pointer_at(bmp, rows[cell / 6] + static_cast<std::int64_t>(next() % 16), column);
    const ScreenReading s = read_picture(bmp.file());
    SCOPED_TRACE("pointer " + std::to_string(k) + " over " + cells[cell].what);
    // The game's BMP, read from its lines, weighs as the same picture
    // decoded (a fifth of them, as decoding takes long).
    if (k % 5 == 0) {
      const ScreenReading decoded = read_picture(png_file(bmp));
      EXPECT_EQ(decoded.read, s.read);
      for (int i = 0; i < cell_count; ++i) {
        EXPECT_EQ(decoded.readings[i], s.readings[i]) << "cell " << i;
        EXPECT_EQ(decoded.digits[i], s.digits[i]) << "cell " << i;
        EXPECT_EQ(decoded.doubtful[i], s.doubtful[i]) << "cell " << i;
      }
    }
    if (!s.read) continue;  // not valued: nothing said silently
    // A cell doubted, or without a digit, is named in a warning.
    const std::string read = std::to_string(s.readings[cell]);
    if (read != number && !lost_beside_a_lone_part(sample_screen, cell, read)) {
      EXPECT_FALSE(cell_read(s, cell)) << read;
    }
    named += cell_read(s, cell) ? 0 : 1;
  }
  EXPECT_GE(named, 85);
}

INSTANTIATE_TEST_SUITE_P(Fonts, Marked, testing::ValuesIn(fonts),
                         [](const auto& test) { return std::string(test.param.name); });

// With a mark beside most numbers, the picture is not valued, and is said
// to be the statistics screen with its numbers doubted.
TEST(Marks, BesideMostNumbersLeaveNoGame) {
  Bitmap bmp = screen_in(legible_font);
  const ScreenRow* rows[] = {&sample_screen.gathered, &sample_screen.bought, &sample_screen.sold};
  const std::int64_t at[] = {gathered_row, bought_row, sold_row};
  for (int i = 0; i < cell_count; ++i)
    ink_at(bmp, at[i / 6],
           after((*rows[i / 6])[static_cast<std::size_t>(i % 6)], i % 6, legible_font), 0, 0,
           legible_font);
  const ScreenReading s = read_picture(bmp.file());
  EXPECT_FALSE(s.read);
  EXPECT_EQ(s.verdict, Verdict::damaged);
  EXPECT_EQ(s.messages, std::vector<std::string>{
                            "p: something beside the digits that is no digit of the game's "
                            "font makes the numbers of all 18 cells doubtful: keep the mouse "
                            "pointer and other windows off the numbers, and save the screenshot "
                            "again"});
}

}  // namespace
