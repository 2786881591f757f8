// The test pictures in the kinds players pass around: PNG of each colour
// type, depth and interlacing, true-colour BMP in both storage orders, and
// an 8-bit BMP with its palette reordered; and the pieces to break them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture.h"

enum class PngColours { grey, grey_alpha, rgb, rgba, palette };

// The filters of a PNG's lines: none; each of the five, each after each;
// or only those that take the line above (Up, Average, Paeth), so that
// every line depends on all the lines above it.
enum class PngFilters { none, every_pair, from_above };

struct PngKind {
  PngColours colours = PngColours::rgb;
  int depth = 8;  // bits per channel: 8, or 16; a palette takes 8
  bool interlaced = false;
  PngFilters filters = PngFilters::none;
  // Its data stored, not compressed, so that its pixels' bytes stand in the
  // file as they are; and broken from this line on (from the top), the
  // lines before it whole, when it is not negative.
  bool stored = false;
  std::int64_t broken_from_line = -1;
};

// The picture as a PNG. Grey ones give each pixel the grey level of its
// palette index, so that the ink stays a colour of its own.
std::string png_file(const Bitmap& bmp, PngKind kind = {});

// One chunk of a PNG, with its length and check sum.
std::string png_chunk(const std::string& type, const std::string& data);
std::string zlib(const std::string& data);
const std::string& png_signature();
// The 13 bytes of a PNG's header chunk's data.
std::string png_header(std::uint32_t width, std::uint32_t height, int depth, int colour_type);

// A PNG with a header that claims the size, colour type, depth and
// interlacing given, a palette where it needs one, and one data chunk: as a
// decoder would be handed a broken one, or a bomb.
std::string png_claiming(std::uint32_t width, std::uint32_t height, int colour_type,
                         const std::string& data, int depth = 8, bool interlaced = false);

// The PNG with each chunk's check sum made again for the bytes it holds, as
// an encoder that wrote them broken would: its data are then broken, and
// its chunks whole.
std::string with_sums_made_again(std::string png);

// zlib data that unpack to `size` zero bytes, from a few bits for every 258.
std::string zlib_bomb(std::uint64_t size);

// An 8-bit RGB PNG of any pixels: `rgb` holds the lines from the top, three
// bytes a pixel.
std::string rgb_png(std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint8_t>& rgb);

// The picture as a 24- or 32-bit BMP; a 32-bit one with bitfields gives its
// colour masks in the header.
std::string truecolour_bmp(const Bitmap& bmp, int bpp, bool top_down = false,
                           bool bitfields = false);

// The picture as an 8-bit BMP whose palette holds the same colours in
// another order: index i becomes (i + shift) % 256.
std::string reordered_bmp(const Bitmap& bmp, std::uint8_t shift);
