// The bytes that decoding a PNG takes, worked out from its header before it
// is decoded, against what the decoder then holds at its peak: never fewer,
// or a picture within the limit could be refused while decoding; and not
// far more, or pictures that fit would be refused before it.
#include "picture/png.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "formats.h"
#include "picture/decoder.h"
#include "picture/source.h"
#include "picture/stb.h"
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
  ASSERT_EQ(source.fault, Unreadable::none);
  unsigned char head[54] = {};
  const long got = source.read_at(0, head, sizeof head);
  PngLayout png;
  ASSERT_EQ(read_png_layout(source, head, static_cast<std::size_t>(got), png), "");
  const std::int64_t worked_out = png_decoding_bytes(png);
  Decoded decoded;
  ASSERT_EQ(decode_png(source, head, static_cast<std::size_t>(got), decoded), "");
  const auto held = static_cast<std::int64_t>(stb_peak());
  EXPECT_LE(held, worked_out);
  EXPECT_GE(held, worked_out * 2 / 3) << "worked out " << worked_out << ", held " << held;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngBytes, testing::ValuesIn(png_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
