// The bytes that decoding a PNG takes, worked out from its header before it
// is decoded, against what the decoder then holds at its peak: never fewer,
// or a picture within the limit could be refused while decoding; and not
// far more, or pictures that fit would be refused before it.
#include "decoders/png.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoders/bmp.h"
#include "decoders/decoder.h"
#include "decoders/stb.h"
#include "fixture.h"
#include "formats.h"
#include "picture/source.h"
#include "reading/screen.h"
#include "tempdir.h"

namespace {

struct PngCase {
  const char* name;
  PngKind kind;
  std::string transparency = "";  // a tRNS chunk's data, which adds an alpha channel
};

void PrintTo(const PngCase& c, std::ostream* os) {
  *os << c.name;
}

const PngCase png_cases[] = {
    {"Grey", {PngColours::grey}},
    {"Grey16", {PngColours::grey, 16}},
    {"GreyAlpha", {PngColours::grey_alpha}},
    {"GreyAlpha16", {PngColours::grey_alpha, 16}},
    {"Rgb", {PngColours::rgb}},
    {"Rgb16", {PngColours::rgb, 16}},
    {"Rgba", {PngColours::rgba}},
    {"Rgba16", {PngColours::rgba, 16}},
    {"Palette", {PngColours::palette}},
    {"GreyInterlaced", {PngColours::grey, 8, true}},
    {"Rgb16Interlaced", {PngColours::rgb, 16, true}},
    {"RgbaInterlaced", {PngColours::rgba, 8, true}},
    {"Rgba16Interlaced", {PngColours::rgba, 16, true}},
    {"PaletteInterlaced", {PngColours::palette, 8, true}},
    {"GreyWithTransparency", {PngColours::grey}, std::string("\0\x10", 2)},
    {"Rgb16WithTransparency", {PngColours::rgb, 16}, std::string(6, '\x10')},
    {"PaletteWithTransparency", {PngColours::palette}, std::string(16, '\x80')},
};

class PngBytes : public testing::TestWithParam<PngCase> {};

TEST_P(PngBytes, BoundWhatTheDecoderHolds) {
  const PngCase& c = GetParam();
  std::string file = png_file(sample_screenshot(), c.kind);
  // After the palette, before the data.
  if (!c.transparency.empty())
    file.insert(file.find("IDAT") - 4, png_chunk("tRNS", c.transparency));
  TempDir dir;
  write_file(dir / "p.png", file);
  FileSource source(dir / "p.png");
  ASSERT_EQ(source.fault, Fault::none);
  unsigned char head[54] = {};
  const long got = source.read_at(0, head, sizeof head);
  PngLayout png;
  ASSERT_EQ(read_png_layout(source, head, static_cast<std::size_t>(got), png).why, Why::none);
  const std::int64_t worked_out = png_decoding_bytes(png);
  Decoded decoded;
  DecodeBuffers buffers;
  ASSERT_EQ(decode_png(source, head, static_cast<std::size_t>(got), decoded, buffers, true).why,
            Why::none);
  const auto held = static_cast<std::int64_t>(buffers.stb.peak());
  EXPECT_LE(held, worked_out);
  EXPECT_GE(held, worked_out * 2 / 3) << "worked out " << worked_out << ", held " << held;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngBytes, testing::ValuesIn(png_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

std::size_t data_bytes(const std::string& png) {
  const std::size_t at = png.find("IDAT") - 4;
  return static_cast<std::size_t>(
      static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
      static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]));
}

// The PNG with its data chunk's data changed by `change`, and its check
// sum made again, as an encoder that wrote them so would.
std::string with_data(const std::string& png, const std::function<void(std::string&)>& change) {
  const std::size_t at = png.find("IDAT") - 4, n = data_bytes(png);
  std::string data = png.substr(at + 8, n);
  change(data);
  return png.substr(0, at) + png_chunk("IDAT", data) + png.substr(at + 12 + n);
}

// The data chunk flipped in `n` bytes from `from` of its data on.
std::string flipped(const std::string& png, std::size_t from, std::size_t n) {
  return with_data(png, [&](std::string& data) {
    for (std::size_t i = from; i < from + n; ++i) data[i] = static_cast<char>(~data[i]);
  });
}

ScreenReading read_png_bytes(const std::string& file, bool whole) {
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  Decoded decoded;
  DecodeBuffers buffers;
  const unsigned char* head = reinterpret_cast<const unsigned char*>(file.data());
  Failure problem = decode_png(source, head, 54, decoded, buffers, whole);
  ScreenReading s;
  if (problem.failed()) {
    refuse(s, "p", problem);
    return s;
  }
  return read_screen(decoded, "p");
}

// Only the lines down to the cells' last one are decoded: data broken below
// it do not matter, and the picture reads as it shows; broken among the
// cells' lines, it is refused as before.
TEST(PngLines, DataBrokenBelowTheCellsDoNotMatter) {
  const std::string png = png_file(sample_screenshot());
  const std::size_t n = data_bytes(png);
  const std::string below = flipped(png, n - 40, 32);                // the picture's last lines
  EXPECT_EQ(read_png_bytes(below, true).failure, Why::damaged_png);  // broken whole
  const ScreenReading s = read_png_bytes(below, false);
  EXPECT_TRUE(s.read) << (s.messages.empty() ? "" : s.messages[0]);
  EXPECT_EQ(s.readings[3], 1204310);  // gathered food
  EXPECT_EQ(s.readings[17], 0);       // sold coal

  const std::string among = flipped(png, 2, 32);  // before the cells' lines
  const ScreenReading broken = read_png_bytes(among, false);
  EXPECT_EQ(broken.failure, Why::damaged_png);
  EXPECT_EQ(broken.messages, std::vector<std::string>{
                                 "p is a damaged PNG (Corrupt PNG): save the screenshot again"});
}

// Each kind of PNG the lines are read from, its lines under no filter,
// under each of the five after each, or only under those that take the
// line above, gives the same colours as stb_image decoding it whole, over
// flat ground and over noise.
TEST(PngLines, ReadAsStbImageDecodesWhole) {
  const PngKind kinds[] = {{PngColours::grey},     {PngColours::grey, 16}, {PngColours::grey_alpha},
                           {PngColours::rgb},      {PngColours::rgb, 16},  {PngColours::rgba},
                           {PngColours::rgba, 16}, {PngColours::palette}};
  Bitmap bmp = sample_screenshot();
  for (std::int64_t c = 0; c < bmp.width; ++c)
    bmp.put(sold_row + 5, c, static_cast<std::uint8_t>(c));
  // Noise between the statistics rows and above them, which the lines
  // under the cells are unfiltered from, where each filter's predictor
  // takes every one of its turns.
  std::uint32_t seed = 5;
  for (const std::int64_t from : {sold_row + 12, gathered_row + 12}) {
    for (std::int64_t r = from; r < from + 24; ++r) {
      for (std::int64_t c = 0; c < bmp.width; ++c) {
        seed = seed * 1103515245u + 12345u;
        bmp.put(r, c, static_cast<std::uint8_t>(seed >> 24));
      }
    }
  }
  for (PngKind kind : kinds) {
    for (const PngFilters filters :
         {PngFilters::none, PngFilters::every_pair, PngFilters::from_above}) {
      kind.filters = filters;
      const std::string file = png_file(bmp, kind);
      MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
      const unsigned char* head = reinterpret_cast<const unsigned char*>(file.data());
      Decoded lines, whole;
      DecodeBuffers buffers, others;
      ASSERT_EQ(decode_png(source, head, 54, lines, buffers).why, Why::none);
      std::vector<Colour> read(lines.pixels, lines.pixels + lines.lines.size() * lines.columns);
      ASSERT_EQ(decode_png(source, head, 54, whole, others, true).why, Why::none);
      const std::vector<Colour> decoded(whole.pixels,
                                        whole.pixels + whole.lines.size() * whole.columns);
      EXPECT_EQ(lines.lines, whole.lines);
      EXPECT_TRUE(read == decoded) << static_cast<int>(kind.colours) << " " << kind.depth
                                   << " filters " << static_cast<int>(filters);
    }
  }
}

// A true-colour BMP's cells' lines are read at their places: each kind, up
// or down, with bitfields or without, gives the picture's own colours, each
// channel where it belongs.
TEST(TrueColourBmpLines, HoldThePicturesColours) {
  Bitmap bmp = sample_screenshot();
  for (std::int64_t c = 0; c < bmp.width; ++c)
    bmp.put(sold_row + 5, c, static_cast<std::uint8_t>(c));
  const struct {
    int bpp;
    bool top_down, bitfields;
  } kinds[] = {{24, false, false}, {24, true, false}, {32, false, false}, {32, false, true}};
  for (const auto& kind : kinds) {
    const std::string file = truecolour_bmp(bmp, kind.bpp, kind.top_down, kind.bitfields);
    MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    Decoded d;
    DecodeBuffers buffers;
    ASSERT_EQ(
        decode_bmp(source, reinterpret_cast<const unsigned char*>(file.data()), d, buffers).why,
        Why::none);
    ASSERT_FALSE(d.lines.empty());
    int differ = 0;
    for (std::size_t l = 0; l < d.lines.size(); ++l) {
      const std::int64_t row = bmp.height - 1 - d.lines[l];  // the sample is stored bottom up
      for (std::int64_t c = 0; c < d.columns; ++c) {
        const auto rgb =
            palette_colour(bmp.pixels[static_cast<std::size_t>(row * bmp.stride() + d.left + c)]);
        const Colour want =
            static_cast<Colour>(rgb[0]) << 16 | static_cast<Colour>(rgb[1]) << 8 | rgb[2];
        differ +=
            d.pixels[l * static_cast<std::size_t>(d.columns) + static_cast<std::size_t>(c)] != want;
      }
    }
    EXPECT_EQ(differ, 0) << kind.bpp << (kind.top_down ? " top down" : "")
                         << (kind.bitfields ? " bitfields" : "");
  }
}

// ---- Damaged PNGs ------------------------------------------------------------

ScreenReading read_png(const std::string& file) {
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  return PictureReader().read(source, "p.png");
}

std::string last_message(const ScreenReading& s) {
  return s.messages.empty() ? "" : s.messages.back();
}

const std::string corrupt = "p.png is a damaged PNG (Corrupt PNG): save the screenshot again";
const std::string wrong_sum =
    "p.png is a damaged PNG (its check sums do not match its bytes): save the screenshot "
    "again";

// Data that break after the cells' last line leave a picture that reads as
// it shows, for a pixel of three bytes or of four; one line sooner, and the
// cells are not all there.
TEST(DamagedPng, BrokenBelowTheCellsReads) {
  const std::int64_t last = 768 - 1 - sold_row;  // the cells' last line, from the top
  for (const PngColours colours : {PngColours::rgb, PngColours::rgba}) {
    for (std::int64_t line = last + 1; line <= last + 8; ++line) {
      PngKind kind{colours};
      kind.broken_from_line = line;
      const ScreenReading s = read_png(png_file(sample_screenshot(), kind));
      EXPECT_TRUE(s.read) << "broken from line " << line << ": " << last_message(s);
      EXPECT_EQ(s.readings[13], 4500) << "sold gold";
    }
    PngKind kind{colours};
    kind.broken_from_line = last;
    EXPECT_EQ(last_message(read_png(png_file(sample_screenshot(), kind))), corrupt);
  }
}

// Where the raw line bytes of a stored PNG stand in its data chunk: the
// zlib header, then a block header of five bytes before every 65535.
std::size_t stored_at(std::size_t raw) {
  return 2 + 5 * (raw / 65535 + 1) + raw;
}

// The gathered food cell's foot line, in a stored RGB PNG, painted in the
// colour of the pixel left of the cell.
void paint_out_food(std::string& data) {
  const std::size_t line = 768 - 1 - gathered_row, stride = 1 + 1024 * 3;
  const std::size_t from = line * stride + 1 + 772 * 3;
  for (std::size_t c = 0; c < 70 * 3; ++c)
    data[stored_at(from + c)] = data[stored_at(from - 3 + c % 3)];
}

TEST(DamagedPng, ChecksumThatFailsIsDamaged) {
  PngKind stored;
  stored.stored = true;
  const std::string png = png_file(sample_screenshot(), stored);
  ASSERT_EQ(read_png(png).readings[3], 1204310) << last_message(read_png(png));

  // A cell changed: read as a number it does not show where the sum is
  // made again, and damaged where the sum is the old one.
  const std::string changed = with_data(png, paint_out_food);
  ASSERT_NE(read_png(changed).readings[3], 1204310);
  std::string stale = changed;
  const std::size_t sum = stale.find("IDAT") + 4 + data_bytes(stale);
  stale.replace(sum, 4, png.substr(sum, 4));
  EXPECT_EQ(last_message(read_png(stale)), wrong_sum);

  struct Case {
    const char* name;
    std::string file;
  };
  const auto broken_sum = [](std::string file, const char* type) {
    const std::size_t at = file.find(type) - 4;
    const std::size_t n = static_cast<unsigned char>(file[at + 3]) |
                          static_cast<unsigned char>(file[at + 2]) << 8 |
                          static_cast<unsigned char>(file[at + 1]) << 16;
    file[at + 8 + n] = static_cast<char>(file[at + 8 + n] ^ 1);
    return file;
  };
  PngKind interlaced;
  interlaced.interlaced = true;
  const Case cases[] = {
      {"header", broken_sum(png, "IHDR")},
      {"palette", broken_sum(png_file(sample_screenshot(), {PngColours::palette}), "PLTE")},
      {"data", broken_sum(png, "IDAT")},
      {"data of an interlaced picture",
       broken_sum(png_file(sample_screenshot(), interlaced), "IDAT")},
      {"data of a picture of two bits",
       broken_sum(png_claiming(1024, 768, 0, zlib(std::string(768 * 257, '\0')), 2), "IDAT")},
  };
  for (const Case& c : cases) EXPECT_EQ(last_message(read_png(c.file)), wrong_sum) << c.name;
}

// A zlib header that gives a window of more than 32 KiB is refused, whether
// the picture is read line by line or decoded whole.
TEST(DamagedPng, WindowBeyondTheFormatIsRefusedAlike) {
  PngKind interlaced;
  interlaced.interlaced = true;
  for (const PngKind kind : {PngKind{}, interlaced}) {
    const std::string png = with_data(png_file(sample_screenshot(), kind), [](std::string& data) {
      data[0] = static_cast<char>(0x88);  // deflate, a window of 64 KiB
      data[1] = static_cast<char>(31 - (0x88 << 8) % 31);
    });
    EXPECT_EQ(last_message(read_png(png)), corrupt) << (kind.interlaced ? "interlaced" : "");
  }
}

}  // namespace
