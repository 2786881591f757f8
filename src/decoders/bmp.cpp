// True-colour BMP: uncompressed 24- and 32-bit pictures, 32-bit ones with
// a mask of a whole byte for each colour too, stored bottom up or top down.
// Only the lines the cells lie in are read, at their places in the file.
#include "decoders/bmp.h"

#include <vector>

#include "bytes/bytes.h"
#include "picture/failure.h"
#include "picture/kind.h"
#include "picture/reading.h"

namespace {

bool byte_mask(std::uint32_t m) {
  return m == 0xffu || m == 0xff00u || m == 0xff0000u || m == 0xff000000u;
}

int mask_shift(std::uint32_t m) {
  return m == 0xffu ? 0 : m == 0xff00u ? 8 : m == 0xff0000u ? 16 : 24;
}

// What a true-colour BMP's header says of its pixels.
struct BmpLayout {
  std::int64_t width = 0, height = 0, offset = 0, line = 0;
  bool bottom_up = true;
  unsigned bpp = 24;
  std::uint32_t red = 0xff0000u, green = 0xff00u, blue = 0xffu;  // in each pixel's bytes
};

// A BMP of another depth than 8: the uncompressed 24- and 32-bit ones are
// decoded, and 32-bit ones with a mask of a whole byte for each colour.
Failure check_bmp(Source& source, const unsigned char* head, BmpLayout& bmp) {
  unsigned char h[70] = {};
  const long got = source.read_at(0, h, sizeof h);
  if (got < 54) return {Why::cut_short, ""};
  const std::uint32_t header = le32(h + 14), compression = le32(h + 30);
  const unsigned bpp = le16(head + 28);
  if (header != 40 && header != 56 && header != 108 && header != 124)
    return {Why::other_bmp,
            "a BMP of a kind ZAQ does not read (a header of " + std::to_string(header) + " bytes)"};
  if (compression == 1 || compression == 2) return {Why::other_bmp, "an RLE-compressed BMP"};
  if (bpp == 1 || bpp == 4 || bpp == 16)
    return {Why::other_bmp, "a " + std::to_string(bpp) + "-bit BMP"};
  bool readable = (bpp == 24 || bpp == 32) && compression == 0;
  if (bpp == 32 && compression == 3 && got >= 66) {
    const std::uint32_t r = le32(h + 54), g = le32(h + 58), b = le32(h + 62);
    readable = byte_mask(r) && byte_mask(g) && byte_mask(b) && r != g && g != b && r != b;
    bmp.red = r, bmp.green = g, bmp.blue = b;
  }
  if (!readable)
    return {Why::other_bmp, "a BMP of a kind ZAQ does not read (" + std::to_string(bpp) +
                                " bits per pixel, compression " + std::to_string(compression) +
                                ")"};
  bmp.bpp = bpp;
  bmp.width = to_int32(le32(h + 18));
  const std::int32_t signed_height = to_int32(le32(h + 22));
  bmp.bottom_up = signed_height >= 0;
  bmp.height = signed_height < 0 ? -std::int64_t{signed_height} : signed_height;
  if (bmp.width <= 0 || bmp.height == 0) return {Why::bmp_without_pixels, ""};
  Failure wide = check_sides(bmp.width, bmp.height);
  if (wide.failed()) return wide;
  const std::int64_t bytes = bmp.width * bmp.height * (bpp == 32 ? 4 : 3) + (std::int64_t{1} << 16);
  Failure large = check_bytes(bmp.width, bmp.height, std::to_string(bpp) + "-bit colour", bytes);
  if (large.failed()) return large;
  // Missing pixels would read as black ones.
  bmp.line = (bmp.width * bpp + 31) / 32 * 4;
  bmp.offset = le32(h + 10);
  if (bmp.offset < bmp_headers_end(h, static_cast<std::size_t>(got)))
    return {Why::pixels_in_headers, ""};
  if (source.size() < bmp.offset + bmp.line * bmp.height) return {Why::cut_short, ""};
  return {};
}

// The cells' lines, read at their places in the file; false when one cannot
// be read whole.
bool read_bmp_window(Source& source, const BmpLayout& bmp, Decoded& picture,
                     DecodeBuffers& buffers) {
  const std::size_t columns = static_cast<std::size_t>(picture.columns);
  Colour* pixels = buffers.window_pixels(picture.lines.size() * columns);
  const std::size_t size = bmp.bpp / 8;
  std::vector<unsigned char> line(columns * size);
  for (std::size_t l = 0; l < picture.lines.size(); ++l) {
    const std::int64_t from_top = picture.lines[l];
    const std::int64_t stored = bmp.bottom_up ? bmp.height - 1 - from_top : from_top;
    const std::int64_t at =
        bmp.offset + stored * bmp.line + picture.left * static_cast<std::int64_t>(size);
    if (source.read_at(at, line.data(), line.size()) != static_cast<long>(line.size()))
      return false;
    Colour* out = pixels + l * columns;
    for (std::size_t c = 0; c < columns; ++c) {
      const unsigned char* p = line.data() + c * size;
      if (size == 3) {
        out[c] = static_cast<Colour>(p[2]) << 16 | static_cast<Colour>(p[1]) << 8 | p[0];
        continue;
      }
      const std::uint32_t v = le32(p);
      out[c] = (v >> mask_shift(bmp.red) & 0xffu) << 16 |
               (v >> mask_shift(bmp.green) & 0xffu) << 8 | (v >> mask_shift(bmp.blue) & 0xffu);
    }
  }
  picture.pixels = pixels;
  return true;
}

}  // namespace

Failure decode_bmp(Source& source, const unsigned char* head, Decoded& picture,
                   DecodeBuffers& buffers) {
  BmpLayout bmp;
  Failure problem = check_bmp(source, head, bmp);
  if (problem.failed()) return problem;
  picture.width = static_cast<std::int32_t>(bmp.width);
  picture.height = static_cast<std::int32_t>(bmp.height);
  window_of(picture);
  if (!read_bmp_window(source, bmp, picture, buffers)) return {Why::cut_short, ""};
  return {};
}
