// draw on small BMP files: where the sampler looks, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bmp8/bmp8.h"
#include "fixture.h"
#include "look_reference.h"
#include "picture/look_maker.h"
#include "picture/source.h"
#include "reading/bmp8_screen.h"
#include "reading/evidence.h"
#include "tempdir.h"

namespace {

struct Bounds {
  std::int32_t x0, x, y0, y;
};

struct FileCase {
  const char* name;
  std::function<std::string()> file;
  Bounds cell;
  Reading expected;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

// A 20-line picture with a number on storage rows 4 to 14, from column 6.
std::string painted(std::int32_t width, std::int32_t height, const std::string& digits,
                    Font font = {true, 1, 0x43}) {
  Bitmap bmp(width, height, 0x10);
  bmp.paint(4, 6, digits, font);
  return bmp.file();
}

std::string with_ink(std::uint8_t index) {
  Font font;
  font.ink = index;
  return painted(40, 20, "1", font);
}

std::string cut(std::string file, std::size_t lines_kept, std::uint32_t stride) {
  file.resize(1078 + lines_kept * stride);
  return file;
}

const Bounds cell{4, 15, 6, 76};

const FileCase file_cases[] = {
    {"NumberWithDecoysAndHalo", [] { return painted(100, 20, "9071"); }, cell, 9071},
    {"PlainFontNoHalo", [] { return painted(100, 20, "2468", Font{}); }, cell, 2468},
    // The font a person reads: ten digits fill a cell, and the reader, which
    // sees only each digit's template column, resumes before the next one.
    {"LegibleFontTenDigits", [] { return painted(100, 20, "1234567890", legible_font); }, cell,
     1234567890},
    {"LegibleFontDescending", [] { return painted(100, 20, "2109876543", legible_font); }, cell,
     2109876543},
    {"LegibleFontOnes", [] { return painted(100, 20, "1111111111", legible_font); }, cell,
     1111111111},
    {"LegibleFontWideAdvances", [] { return painted(100, 20, "707070707", legible_font); }, cell,
     707070707},
    {"LegibleFontPairs", [] { return painted(100, 20, "63638989", legible_font); }, cell, 63638989},
    {"LegibleFontOnAHalo",
     [] {
       return painted(100, 20, "45", Font{false, 2, 0x43, 0x33, true});
     },
     cell, 45},
    {"Ink0x33IsRead", [] { return with_ink(0x33); }, {4, 15, 6, 30}, 1},
    {"Index0x32IsBlank", [] { return with_ink(0x32); }, {4, 15, 6, 30}, 0},
    {"Index0x34IsBlank", [] { return with_ink(0x34); }, {4, 15, 6, 30}, 0},
    {"Index0x43IsBlankDespiteItsLowBits", [] { return with_ink(0x43); }, {4, 15, 6, 30}, 0},
    {"LinesPaddedToFourBytes", [] { return painted(82, 20, "4848"); }, cell, 4848},
    {"LinesWithoutPadding", [] { return painted(84, 20, "4848"); }, cell, 4848},
    {"TopDownIsReadInStorageOrder", [] { return painted(100, -20, "305"); }, cell, 305},
    {"SignatureIsNotChecked",
     [] {
       std::string f = painted(100, 20, "77");
       f[0] = 'X', f[1] = '\0';
       return f;
     },
     cell, 77},
    {"FileEndingAfterTheCellsSixthLine", [] { return cut(painted(100, 20, "31"), 10, 100); }, cell,
     31},
    {"FileEndingAfterTheCellsFourthLine", [] { return cut(painted(100, 20, "31"), 8, 100); }, cell,
     1},
    {"NoRows", [] { return painted(100, 20, "5"); }, {4, 4, 6, 76}, 0},
    {"ReversedRows", [] { return painted(100, 20, "5"); }, {15, 4, 6, 76}, 0},
    {"NoColumns", [] { return painted(100, 20, "5"); }, {4, 15, 76, 6}, 0},
    {"CellTallerAndWiderThanTheGrid",
     [] {
       Bitmap bmp(400, 300, 0x10);
       bmp.paint(0, 10, "2");
       bmp.paint(0, 150, "5");  // 150 columns into the cell: past the grid
       return bmp.file();
     },
     {0, 300, 0, 400},
     2},
    {"ColumnAfterAFullWidthCellIsBlank",
     [] {
       Bitmap bmp(200, 20, 0x10);
       bmp.paint(4, 99, "1");
       bmp.put(4, 100, game_ink);  // the picture has ink there; the cell does not
       return bmp.file();
     },
     {4, 15, 0, 100},
     1},
    {"LinesBeforeTheStartOfTheFileAreBlank",
     [] {
       // Ink right after the header: a sampler that read on from there after
       // a failed seek would find a 1.
       std::string f = painted(16, 4, "");
       f[30] = static_cast<char>(game_ink);
       return f;
     },
     {-1000000, -1000000 + 11, 0, 2},
     0},
    {"HugeBoundsStayFast",
     [] { return painted(100, 20, "8"); },
     {-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647},
     0},
};

class Sample : public testing::TestWithParam<FileCase> {};

TEST_P(Sample, ReadsTheCell) {
  TempDir dir;
  write_file(dir / "p.bmp", GetParam().file());
  const Bounds& b = GetParam().cell;
  Picture picture(dir / "p.bmp");
  EXPECT_EQ(picture.fault, Fault::none);
  EXPECT_EQ(picture.header, Header::bmp8);
  EXPECT_EQ(draw(b.x0, b.x, b.y0, b.y, picture), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Sample, testing::ValuesIn(file_cases),
                         [](const auto& test) { return std::string(test.param.name); });

struct FaultCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // nothing made: no file
  Reading expected;
  Fault fault;
  Header header;
  Why why;
  const char* message;  // with the path as "p.bmp"
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

std::string with_bpp(std::uint16_t bpp) {
  std::string f = painted(100, 20, "1");
  put_le16(f, bpp_at, bpp);
  return f;
}

const FaultCase fault_cases[] = {
    {"Missing", [](const std::string&) {}, -1, Fault::cannot_open, Header::unread, Why::cannot_open,
     "cannot open p.bmp: No such file or directory"},
    {"Directory", [](const std::string& p) { std::filesystem::create_directory(p); }, -1,
     Fault::cannot_read, Header::unread, Why::cannot_read, "cannot read p.bmp: Is a directory"},
    {"TwentyFourBits", [](const std::string& p) { write_file(p, with_bpp(24)); }, -2, Fault::none,
     Header::not_8bit, Why::not_8bit, "p.bmp is not an 8-bit BMP (24 bits per pixel)"},
    {"OneBit", [](const std::string& p) { write_file(p, with_bpp(1)); }, -2, Fault::none,
     Header::not_8bit, Why::not_8bit, "p.bmp is not an 8-bit BMP (1 bit per pixel)"},
    {"WholeFieldIsCompared", [](const std::string& p) { write_file(p, with_bpp(0x0108)); }, -2,
     Fault::none, Header::not_8bit, Why::not_8bit,
     "p.bmp is not an 8-bit BMP (264 bits per pixel)"},
    {"ShorterThanTheHeader", [](const std::string& p) { write_file(p, with_bpp(8).substr(0, 29)); },
     -2, Fault::none, Header::short_header, Why::not_8bit,
     "p.bmp is not an 8-bit BMP (only 29 bytes long)"},
    {"Empty", [](const std::string& p) { write_file(p, ""); }, -2, Fault::none,
     Header::short_header, Why::not_8bit, "p.bmp is not an 8-bit BMP (only 0 bytes long)"},
};

class Refuse : public testing::TestWithParam<FaultCase> {};

TEST_P(Refuse, SaysWhy) {
  TempDir dir;
  GetParam().make(dir / "p.bmp");
  Picture picture(dir / "p.bmp");
  EXPECT_EQ(picture.fault, GetParam().fault);
  EXPECT_EQ(picture.header, GetParam().header);
  const Failure failure = fault_failure(picture);
  EXPECT_EQ(failure.why, GetParam().why);
  EXPECT_EQ(failure_words("p.bmp", failure), GetParam().message);
  EXPECT_EQ(draw(4, 15, 6, 76, picture), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Refuse, testing::ValuesIn(fault_cases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Draw, ReadsAgainAfterAFailedOpen) {
  TempDir dir;
  write_file(dir / "p.bmp", painted(100, 20, "42"));
  Picture none(dir / "none.bmp");
  EXPECT_EQ(draw(4, 15, 6, 76, none), -1);
  Picture picture(dir / "p.bmp");
  EXPECT_EQ(draw(4, 15, 6, 76, picture), 42);
}

TEST(Draw, ReportsTheHeader) {
  TempDir dir;
  write_file(dir / "p.bmp", painted(100, -20, "42"));
  Picture picture(dir / "p.bmp");
  EXPECT_EQ(picture.info.width, 100u);
  EXPECT_EQ(picture.info.height, static_cast<std::uint32_t>(-20));
  EXPECT_EQ(picture.info.offset, 1078u);
}

// The lines a picture has read serve later cells; whatever the order of the
// cells, each reads as it would from a picture opened for it alone.
TEST(Draw, CellsOfOneOpenPictureReadAsFromFreshOnes) {
  TempDir dir;
  const std::string path = dir / "p.bmp";
  // The upper row's top line is the file's last, so its reads stop short at
  // the end; the third cell starts inside the stretch the first one brought
  // in and ends past it.
  Bitmap bmp(1400, 59, 0x10);
  const char* numbers[] = {"905", "17", "4321", "4444", "60", "8", "1279"};
  const std::int32_t columns[] = {10, 200, 515, 600, 770, 960, 1150};
  std::vector<Bounds> cells;
  for (int i = 0; i < 7; ++i) {
    const std::int32_t row = i % 2 ? 48 : 2, column = columns[i];
    bmp.paint(row, column, numbers[i]);
    cells.push_back({row, row + 11, column - 3, column + 67});
  }
  write_file(path, bmp.file());

  std::vector<Reading> alone;
  for (const Bounds& b : cells) {
    Picture fresh(path);
    alone.push_back(draw(b.x0, b.x, b.y0, b.y, fresh));
  }
  EXPECT_EQ(alone, (std::vector<Reading>{905, 17, 4321, 4444, 60, 8, 1279}));
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {0, 2, 4, 6, 1, 3, 5}, {3, 3, 0, 6, 6, 1}};
  for (const std::vector<int>& order : orders) {
    Picture picture(path);
    for (const int i : order) {
      const Bounds& b = cells[static_cast<std::size_t>(i)];
      EXPECT_EQ(draw(b.x0, b.x, b.y0, b.y, picture), alone[static_cast<std::size_t>(i)])
          << "cell " << i;
    }
  }
}

// The reader's templates read the digits as these tests draw them, in
// each font, each digit after each other: a template that differs from the
// game's font fails here.
TEST(Font, ReaderReadsEveryPairOfDigitsInEachFont) {
  const Font fonts[] = {Font{}, Font{true, 1, 0x43}, legible_font};
  for (const Font& font : fonts) {
    for (int pair = 0; pair < 100; ++pair) {
      const std::string digits = std::to_string(pair / 10) + std::to_string(pair % 10);
      SCOPED_TRACE((font.legible ? "legible " : font.decoys ? "decoys " : "tight ") + digits);
      const std::string file = painted(100, 20, digits, font);
      MemorySource bytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
      Picture picture(bytes);
      int found = 0;
      EXPECT_EQ(draw(cell.x0, cell.x, cell.y0, cell.y, picture, &found), pair);
      EXPECT_EQ(found, 2);
    }
  }
}

}  // namespace

// The colours a look holds, when they are few; which and how many of each
// the look took first does not count once they are many.
std::vector<Colour> colours_of(const CellLook& look) {
  std::vector<Colour> set;
  if (!look.colours.few) return set;
  for (std::size_t i = 0; i < look.colours.size; ++i) set.push_back(look.colours.counts[i].first);
  std::sort(set.begin(), set.end());
  return set;
}

void expect_same_look(const CellLook& got, const CellLook& want) {
  ASSERT_EQ(got.w, want.w);
  EXPECT_TRUE(std::equal(std::begin(got.ink), std::end(got.ink), std::begin(want.ink)));
  EXPECT_TRUE(std::equal(std::begin(got.drawn), std::end(got.drawn), std::begin(want.drawn)));
  EXPECT_EQ(got.reading, want.reading);
  ASSERT_EQ(got.count, want.count);
  for (int i = 0; i < got.count; ++i) {
    EXPECT_EQ(got.matches[i].column, want.matches[i].column);
    EXPECT_EQ(got.matches[i].digit, want.matches[i].digit);
  }
  EXPECT_EQ(got.colours.few, want.colours.few);
  EXPECT_EQ(colours_of(got), colours_of(want));
  EXPECT_EQ(got.ground, want.ground);
}

// Two colours as frequent over the top line's spacing: the ground is the
// first of them to show, though the line ends in the other.
TEST(Draw, GroundOfTwoAsFrequentIsTheFirstToShow) {
  const std::uint8_t first = 0x80, last = 0x81;
  Bitmap bmp(60, 16, first);
  bmp.paint(4, 2, "7", legible_font);
  const std::int64_t top = 4 + glyph_rows - 1;
  // Across the cell's width, which ends where the columns without ink are
  // even in number.
  std::vector<std::int64_t> spacing;
  for (std::int64_t c = 0; c < 60 && (c < 40 || spacing.size() % 2); ++c) {
    bool inked = false;
    for (std::int64_t row = 4; row <= top; ++row)
      inked = inked || bmp.pixels[static_cast<std::size_t>(row * bmp.stride() + c)] == game_ink;
    if (!inked) spacing.push_back(c);
  }
  ASSERT_EQ(spacing.size() % 2, 0u);
  for (std::size_t i = 0; i < spacing.size(); ++i) bmp.put(top, spacing[i], i % 2 ? last : first);
  const auto w = static_cast<std::int32_t>(spacing.back() + 1);
  const std::string file = bmp.file();
  MemorySource bytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  Picture picture(bytes);
  CellLook got, want;
  int count = 0;
  draw(4, 15, 0, w, picture, &count, nullptr, &got);
  ASSERT_EQ(count, 1);
  CellColours pixels;
  sample(picture, 4, 15, 0, w, pixels);
  reference_look(pixels, w, game_ink, want);
  EXPECT_EQ(want.ground, first);
  expect_same_look(got, want);
}

// A cell's look as the readers make it, straight from an 8-bit picture's
// lines or from a decoded picture's colours, is the look of its pixels
// taken one by one: the same ink and drawn rows in every column, the same
// colours, the same digits where they stand. Cells of each font, with
// pixels of other colours strewn over them, of every width up to the
// grid's and past it, some at the end of the lines or of a file cut short;
// read from a file, whose lines are looked at where the row's block holds
// them, and from memory, where they are copied.
TEST(Draw, LooksAtACellAsItsPixelsShowIt) {
  TempDir dir;
  const std::string path = dir / "p.bmp";
  const Font fonts[] = {Font{}, Font{true, 1, 0x43}, legible_font, narrow_blocks, wide_blocks};
  const std::uint8_t grounds[] = {0x10, 0x00, 0xff, 0x34};
  std::mt19937 random(7);
  const auto pick = [&](std::uint32_t n) { return static_cast<std::int32_t>(random() % n); };
  int compared = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const std::int32_t width = 40 + pick(300), w = 1 + pick(120), y0 = pick(width);
    Bitmap bmp(width, 15 + pick(3), grounds[pick(4)]);
    bmp.paint(4, y0 + pick(8), std::to_string(random() % 100000), fonts[pick(5)]);
    // Strewn colours: the ink, or some of up to twenty others; in every
    // fourth cell over the top line alone, which tells the ground, up to
    // most of it, so that the ground is outnumbered or too many colours
    // stand there to tell one.
    const std::uint32_t kinds = 1 + static_cast<std::uint32_t>(pick(20));
    const bool top_line = trial % 4 == 0;
    for (std::int32_t k = pick(top_line ? 90 : 40); k > 0; --k) {
      const std::int32_t colour = kinds == 1 ? game_ink : 0x80 + pick(kinds);
      const std::int32_t line = top_line ? glyph_rows - 1 : pick(pick(8) ? 10 : 11);
      bmp.put(4 + line, y0 + pick(static_cast<std::uint32_t>(w)),
              static_cast<std::uint8_t>(colour));
    }
    std::string file = bmp.file();
    if (pick(6) == 0) file.resize(file.size() - static_cast<std::size_t>(pick(3 * bmp.stride())));
    write_file(path, file);
    MemorySource bytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    Picture from_file(path), from_memory(bytes);
    for (Picture* picture : {&from_file, &from_memory}) {
      SCOPED_TRACE("trial " + std::to_string(trial) + (picture == &from_file ? ", file" : ""));
      CellLook got;
      int count = 0;
      draw(4, 15, y0, y0 + w, *picture, &count, nullptr, &got);
      if (count == 0) continue;  // a cell without digits is never weighed
      CellColours pixels;
      sample(*picture, 4, 15, y0, y0 + w, pixels);
      CellLook want;
      reference_look(pixels, std::min(w, grid_size), game_ink, want);
      SCOPED_TRACE("the 8-bit picture's lines");
      expect_same_look(got, want);
      // The same cell as a decoded picture's colours, 0xRRGGBB.
      CellColours colours;
      const auto rgb = [](Colour index) {
        if (index == no_colour) return no_colour;
        const auto c = palette_colour(index);
        return Colour{c[0]} << 16 | Colour{c[1]} << 8 | c[2];
      };
      for (int r = 0; r < glyph_rows; ++r)
        for (int c = 0; c < grid_size; ++c) colours[r][c] = rgb(pixels[r][c]);
      CellLook decoded, decoded_want;
      look_at(colours, std::min(w, grid_size), rgb(game_ink), decoded);
      reference_look(colours, std::min(w, grid_size), rgb(game_ink), decoded_want);
      SCOPED_TRACE("a decoded picture's colours");
      expect_same_look(decoded, decoded_want);
      ++compared;
    }
  }
  EXPECT_GT(compared, 600);  // most cells show digits
}
