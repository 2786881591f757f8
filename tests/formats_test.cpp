// The sample screen in every kind of picture players pass around reads as
// the game's own BMP does; the kinds ZAQ does not read are named; a picture
// that shows numbers in two colours is refused as ambiguous.
#include "formats.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bmp8/bmp8.h"
#include "fixture.h"
#include "reading/screen.h"
#include "tempdir.h"

namespace {

std::vector<std::string> sample_numbers() {
  std::vector<std::string> numbers;
  for (const ScreenRow* row : {&sample_screen.gathered, &sample_screen.bought, &sample_screen.sold})
    numbers.insert(numbers.end(), row->begin(), row->end());
  return numbers;
}

std::vector<std::string> readings_of(const ScreenReading& s) {
  std::vector<std::string> numbers;
  for (const Reading r : s.readings) numbers.push_back(std::to_string(r));
  return numbers;
}

struct KindCase {
  const char* name;
  std::function<std::string()> file;
  std::string note = "";  // on standard error, after the picture's path
  Why why = Why::none;    // where it is refused
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

const Bitmap& sample() {
  static const Bitmap bmp = sample_screenshot();
  return bmp;
}

const KindCase kind_cases[] = {
    {"PngRgb", [] { return png_file(sample(), {PngColours::rgb}); }},
    {"PngRgba", [] { return png_file(sample(), {PngColours::rgba}); }},
    {"PngPalette", [] { return png_file(sample(), {PngColours::palette}); }},
    {"PngGrey", [] { return png_file(sample(), {PngColours::grey}); }},
    {"PngGreyAlpha", [] { return png_file(sample(), {PngColours::grey_alpha}); }},
    {"PngRgb16",
     [] {
       return png_file(sample(), {PngColours::rgb, 16});
     }},
    {"PngGrey16",
     [] {
       return png_file(sample(), {PngColours::grey, 16});
     }},
    {"PngInterlaced",
     [] {
       return png_file(sample(), {PngColours::rgb, 8, true});
     }},
    {"PngPaletteInterlaced",
     [] {
       return png_file(sample(), {PngColours::palette, 8, true});
     }},
    {"Bmp24", [] { return truecolour_bmp(sample(), 24); }},
    {"Bmp24TopDown", [] { return truecolour_bmp(sample(), 24, true); }},
    {"Bmp32", [] { return truecolour_bmp(sample(), 32); }},
    {"Bmp32TopDown", [] { return truecolour_bmp(sample(), 32, true); }},
    {"Bmp32Bitfields", [] { return truecolour_bmp(sample(), 32, false, true); }},
    {"WiderPng", [] { return png_file(sample_screenshot(1920, 1080)); }},
    // 0x33 + 0x51 = 0x84
    {"Bmp8PaletteReordered", [] { return reordered_bmp(sample(), 0x51); },
     ": the digits are in palette index 0x84, not the game's 0x33, and were read in it"},
};

class Kind : public testing::TestWithParam<KindCase> {};

// Reads the case's picture from a file at path, in a folder of its own.
ScreenReading read_case(const KindCase& c, TempDir& dir, std::string& path) {
  path = dir / "p";
  write_file(path, c.file());
  return PictureReader().read(path);
}

TEST_P(Kind, ReadsTheSamplesNumbers) {
  TempDir dir;
  std::string path;
  const ScreenReading s = read_case(GetParam(), dir, path);
  EXPECT_TRUE(s.read);
  EXPECT_EQ(readings_of(s), sample_numbers());
  const std::vector<std::string> notes = GetParam().note.empty()
                                             ? std::vector<std::string>{}
                                             : std::vector<std::string>{path + GetParam().note};
  EXPECT_EQ(s.messages, notes);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Kind, testing::ValuesIn(kind_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A picture's bytes with some changed.
std::string patched(std::string file, std::size_t at, const std::string& bytes) {
  return file.replace(at, bytes.size(), bytes);
}

std::string with_le16(std::string file, std::size_t at, std::uint16_t v) {
  put_le16(file, at, v);
  return file;
}

const std::string again = ": save the screenshot again";
const std::string other_kind = ": save the screenshot as an 8-, 24- or 32-bit BMP, or as PNG";

const KindCase refusal_cases[] = {
    {"Jpeg", [] { return "\xff\xd8\xff\xe0" + std::string(200, 'j'); },
     " is a JPEG, whose colours are not the game's: save the screenshot as BMP or PNG", Why::jpeg},
    {"Gif", [] { return "GIF89a" + std::string(200, 'g'); },
     " is a GIF, which ZAQ does not read: save the screenshot as BMP or PNG", Why::gif},
    {"Text", [] { return std::string(100, 't'); }, " is not a BMP or PNG picture",
     Why::not_a_picture},
    {"Empty", [] { return std::string(); }, " is empty", Why::empty},
    {"Bmp8Rle8", [] { return patched(sample().file(), 30, std::string("\x01\0\0\0", 4)); },
     " is an RLE-compressed BMP: save it uncompressed", Why::compressed_bmp},
    // 1046: 32 bytes into the palette.
    {"Bmp8PixelsInItsPalette",
     [] { return patched(sample().file(), 10, std::string("\x16\x04\0\0", 4)); },
     " is a damaged BMP (its pixels would start inside its header)" + again,
     Why::pixels_in_headers},
    {"Bmp24OfNoWidth",
     [] { return patched(truecolour_bmp(sample(), 24), 18, std::string(4, '\0')); },
     " is a damaged BMP (it has no pixels)" + again, Why::bmp_without_pixels},
    {"Bmp16", [] { return with_le16(truecolour_bmp(sample(), 24), bpp_at, 16); },
     " is a 16-bit BMP" + other_kind, Why::other_bmp},
    {"Bmp4", [] { return with_le16(truecolour_bmp(sample(), 24), bpp_at, 4); },
     " is a 4-bit BMP" + other_kind, Why::other_bmp},
    {"Bmp1", [] { return with_le16(truecolour_bmp(sample(), 24), bpp_at, 1); },
     " is a 1-bit BMP" + other_kind, Why::other_bmp},
    {"BmpRle4",
     [] { return patched(with_le16(truecolour_bmp(sample(), 24), bpp_at, 4), 30, "\x02"); },
     " is an RLE-compressed BMP" + other_kind, Why::other_bmp},
    {"Bmp32WithMasksOfFiveBits",
     [] {
       return patched(truecolour_bmp(sample(), 32, false, true), 54,
                      std::string("\x1f\0\0\0\xe0\x03\0\0\0\x7c\0\0", 12));
     },
     " is a BMP of a kind ZAQ does not read (32 bits per pixel, compression 3)" + other_kind,
     Why::other_bmp},
    {"Bmp24CutShort", [] { return truecolour_bmp(sample(), 24).substr(0, 100000); },
     " is cut short" + again, Why::cut_short},
    {"PngCutShort",
     [] {
       const std::string png = png_file(sample());
       return png.substr(0, png.size() / 2);
     },
     " is cut short" + again, Why::cut_short},
    {"PngWithoutItsEnd",
     [] {
       const std::string png = png_file(sample());
       return png.substr(0, png.size() - 12);
     },
     " is cut short" + again, Why::cut_short},
    {"PngWithBrokenData",
     [] {
       const std::string lines(768 * (1 + 3 * 1024), '\x05');  // filter 5 does not exist
       return png_claiming(1024, 768, 2, zlib(lines));
     },
     " is a damaged PNG (Corrupt PNG)" + again, Why::damaged_png},
    {"PngOfAHundredThousandSquare", [] { return png_claiming(100000, 100000, 2, zlib("")); },
     " is 100000x100000 pixels; ZAQ decodes at most 16384 a side", Why::too_large},
    // The largest sides a header can give: their bytes overflow 64 bits.
    {"PngOfTheLargestSidesInterlaced",
     [] { return png_claiming(0x7fffffff, 0x7fffffff, 6, zlib(""), 16, true); },
     " is 2147483647x2147483647 pixels; ZAQ decodes at most 16384 a side", Why::too_large},
    {"Bmp32OfTheLargestSides",
     [] {
       const std::string bmp = truecolour_bmp(sample(), 32);
       return patched(bmp, 18, std::string("\xff\xff\xff\x7f\0\0\0\x80", 8));
     },
     " is 2147483647x2147483648 pixels; ZAQ decodes at most 16384 a side", Why::too_large},
    {"PngOfMoreThanHalfAGibibyte", [] { return png_claiming(16384, 16384, 2, zlib("")); },
     " is 16384x16384 pixels of 8-bit RGB, which take 1793 MiB to decode; ZAQ decodes at most "
     "256 MiB",
     Why::too_large},
    {"PngOfNoPixels", [] { return png_claiming(0, 0, 2, zlib("")); },
     " is a damaged PNG (its header is broken)" + again, Why::damaged_png},
    // 512 MiB of zeros in 3 MB, where the picture needs 2.4 MB.
    {"ZlibBomb", [] { return png_claiming(1024, 768, 2, zlib_bomb(std::uint64_t{512} << 20)); },
     " is a damaged PNG (it holds far more data than its pixels need)" + again, Why::too_much_data},
};

class Refusal : public testing::TestWithParam<KindCase> {};

TEST_P(Refusal, SaysWhatThePictureIsAndWhatToDo) {
  TempDir dir;
  std::string path;
  const ScreenReading s = read_case(GetParam(), dir, path);
  EXPECT_FALSE(s.read);
  EXPECT_EQ(s.failure, GetParam().why);
  EXPECT_EQ(s.messages, std::vector<std::string>{path + GetParam().note});
}

INSTANTIATE_TEST_SUITE_P(Pictures, Refusal, testing::ValuesIn(refusal_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Numbers in two colours in every cell: the screen's, and others beside them.
Bitmap two_inks() {
  Bitmap bmp = sample_screenshot();
  Font other;  // the template columns alone, in a colour of their own
  other.ink = 0x60;
  for (const std::int64_t row : {gathered_row, bought_row, sold_row}) {
    for (int i = 0; i < 6; ++i) bmp.paint(row, first_column + column_step * i + 56, "7", other);
  }
  return bmp;
}

TEST(Ink, PictureWithNumbersInTwoColoursIsAmbiguous) {
  TempDir dir;
  const std::string path = dir / "p.png";
  write_file(path, png_file(two_inks()));
  const ScreenReading s = PictureReader().read(path);
  EXPECT_FALSE(s.read);
  EXPECT_EQ(
      s.messages,
      std::vector<std::string>{
          path +
          " is ambiguous: every cell shows a number in 2 colours (#606060 and "
          "#f0c830), and they read differently: use the statistics screen as the game saved it"});
}

TEST(Ink, GameBmpWithTheGameInkIsReadInItAlone) {
  // Read in 0x33, it shows a number in every cell: the other colour is not
  // looked at.
  TempDir dir;
  const std::string path = dir / "p.bmp";
  write_file(path, two_inks().file());
  const ScreenReading s = PictureReader().read(path);
  EXPECT_TRUE(s.read);
  EXPECT_EQ(s.messages, std::vector<std::string>{});
  EXPECT_EQ(readings_of(s), sample_numbers());
}

// A cell painted over: the ink is the colour in which the most cells show
// a number, and the cell without one is named.
TEST(Ink, PngWithACellPaintedOverReadsTheOthers) {
  Bitmap bmp = sample_screenshot();
  paint_over_cell(bmp, sold_row, first_column, 0x10);
  TempDir dir;
  const std::string path = dir / "p.png";
  write_file(path, png_file(bmp));
  const ScreenReading s = PictureReader().read(path);
  EXPECT_TRUE(s.read);
  std::vector<std::string> numbers = sample_numbers();
  numbers[12] = "0";  // sold wood
  EXPECT_EQ(readings_of(s), numbers);
  EXPECT_EQ(s.digits[12], 0);
  EXPECT_EQ(s.messages,
            std::vector<std::string>{path + ": no digit in 1 of the 18 cells (sold wood); "
                                            "check sold wood against the game"});
}

// Pixels of a colour each, as a photograph has them: a colour that happens
// to make a digit's column in a cell shows no number in most cells, and
// the picture is not read.
TEST(Ink, PictureOfNoiseShowsNoNumber) {
  Bitmap bmp(1024, 768);
  std::vector<std::uint8_t> rgb;
  std::uint32_t seed = 12345;
  for (std::int64_t i = 0; i < std::int64_t{1024} * 768; ++i) {
    seed = seed * 1664525u + 1013904223u;  // a different colour nearly everywhere
    for (int k = 0; k < 3; ++k) rgb.push_back(static_cast<std::uint8_t>(seed >> (8 + 8 * k)));
  }
  TempDir dir;
  const std::string path = dir / "noise.png";
  write_file(path, rgb_png(1024, 768, rgb));
  const ScreenReading s = PictureReader().read(path);
  EXPECT_FALSE(s.read);
  EXPECT_EQ(s.messages,
            std::vector<std::string>{
                path + ": no number in any of the 18 cells; it is another screen or picture: "
                       "open the statistics screen in the game and save it with the game's "
                       "own key"});
}

// A screen whose cells' ground is of many colours, as a photograph's or a
// textured screen's is, is searched colour by colour, and its ink found.
TEST(Ink, GroundOfManyColoursStillShowsTheInk) {
  const Bitmap bmp = sample_screenshot();
  std::vector<std::uint8_t> rgb = bmp.rgb(0, bmp.rows(), 0, bmp.width);
  const auto ink = palette_colour(legible_font.ink);
  std::uint32_t seed = 12345;
  for (std::size_t at = 0; at < rgb.size(); at += 3) {
    if (rgb[at] == ink[0] && rgb[at + 1] == ink[1] && rgb[at + 2] == ink[2]) continue;
    seed = seed * 1664525u + 1013904223u;
    rgb[at] = static_cast<std::uint8_t>((rgb[at] & 0xf0) | (seed >> 28));  // the ground, varied
    rgb[at + 1] = static_cast<std::uint8_t>((rgb[at + 1] & 0xf0) | (seed >> 24 & 15));
  }
  TempDir dir;
  const std::string path = dir / "ground.png";
  write_file(path, rgb_png(static_cast<std::uint32_t>(bmp.width),
                           static_cast<std::uint32_t>(bmp.rows()), rgb));
  const ScreenReading s = PictureReader().read(path);
  EXPECT_TRUE(s.read);
  EXPECT_EQ(readings_of(s), sample_numbers());
}

}  // namespace
