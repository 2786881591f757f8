// The PNG's layout, read as stb_image 2.27 reads it. Decoding holds, at the
// most: the compressed data, gathered in one buffer that doubles as it
// grows; the inflated lines, in a buffer the size of the header's guess,
// which an interlaced picture's passes overrun, so that it doubles once; the
// pixels unpacked from them, beside a pass's own when interlaced, and a
// palette's colours expanded beside its indices; and at 16 bits, the pixels
// again at 8 bits beside those at 16.
#include "decoders/png.h"

#include <algorithm>
#include <cstring>

#include "bytes/bytes.h"
#include "bytes/crc32.h"
#include "decoders/inflate.h"
#include "decoders/limits.h"

namespace {

constexpr std::int64_t largest_length = 0x7fffffff;  // of a chunk, by the format
constexpr std::int64_t header_end = 8 + 25;          // the signature, and the header's chunk

bool valid_depth(int colour_type, int depth) {
  switch (colour_type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

bool is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the check sum of the chunk at `at`, of `length` bytes of data,
// holds over its type and data; read a block at a time.
bool sum_holds(Source& source, std::int64_t at, std::int64_t length) {
  unsigned char block[65536];
  std::uint32_t crc = 0;
  for (std::int64_t from = at + 4, end = at + 8 + length; from < end;) {
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(end - from, static_cast<std::int64_t>(sizeof block)));
    if (source.read_at(from, block, n) != static_cast<long>(n)) return false;
    crc = crc32(crc, block, n);
    from += static_cast<std::int64_t>(n);
  }
  unsigned char sum[4];
  return source.read_at(at + 8 + length, sum, 4) == 4 && be32(sum) == crc;
}

// The chunks from the header's end on, read in large blocks: a file of tiny
// chunks, or of zeros, takes a read for each block, not for each chunk.
Failure walk_chunks(Source& source, PngLayout& png) {
  const std::int64_t size = source.size();
  unsigned char block[65536];
  std::int64_t block_at = 0, block_end = 0;  // the file's bytes held in block
  for (std::int64_t at = header_end, count = 0;; ++count) {
    if (count == most_chunks)
      return {Why::damaged_png, "it holds more chunks than any picture does"};
    if (at + 8 > size) return {Why::cut_short, ""};
    if (at < block_at || at + 8 > block_end) {
      const long n = source.read_at(at, block, sizeof block);
      if (n < 8) return {Why::cut_short, ""};
      block_at = at;
      block_end = at + n;
    }
    const unsigned char* chunk = block + (at - block_at);
    const std::int64_t length = be32(chunk);
    if (length > largest_length || !std::all_of(chunk + 4, chunk + 8, is_letter))
      return {Why::damaged_png, "its chunks are broken"};
    if (std::memcmp(chunk + 4, "IEND", 4) == 0)
      return png.image_data ? Failure{} : Failure{Why::damaged_png, "it holds no pixels"};
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) png.image_data += length;
    if (std::memcmp(chunk + 4, "PLTE", 4) == 0 && png.palette_at < 0) {
      // At most 256 colours of three bytes, as stb_image takes them too.
      if (length > 256 * 3 || length % 3 != 0) return {Why::damaged_png, "its palette is broken"};
      if (!sum_holds(source, at, length)) return {Why::damaged_png, wrong_sums};
      png.palette_at = at + 8;
      png.palette_bytes = length;
    }
    at += 12 + length;  // length, type, data, check sum
  }
}

// The inflated lines as the decoder first expects them, each starting with
// its filter's byte.
std::int64_t raw_bytes(const PngLayout& png) {
  const std::int64_t line = (png.width * png_channels(png.colour_type) * png.depth + 7) / 8;
  return (line + 1) * png.height;
}

}  // namespace

int png_channels(int colour_type) {
  switch (colour_type) {
    case 0:
    case 3:
      return 1;
    case 4:
      return 2;
    case 2:
      return 3;
    default:
      return 4;
  }
}

Failure read_png_layout(Source& source, const unsigned char* head, std::size_t got,
                        PngLayout& png) {
  if (got < header_end) return {Why::cut_short, ""};
  if (be32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return {Why::damaged_png, "its first chunk is not its header"};
  if (crc32(0, head + 12, 17) != be32(head + 29)) return {Why::damaged_png, wrong_sums};
  png.width = be32(head + 16);
  png.height = be32(head + 20);
  png.depth = head[24];
  png.colour_type = head[25];
  png.interlaced = head[28] == 1;
  if (png.width == 0 || png.height == 0 || png.width > largest_length ||
      png.height > largest_length || !valid_depth(png.colour_type, png.depth) || head[26] != 0 ||
      head[27] != 0 || head[28] > 1)
    return {Why::damaged_png, "its header is broken"};
  return walk_chunks(source, png);
}

std::int64_t png_inflated_bytes(const PngLayout& png) {
  return raw_bytes(png) * (png.interlaced ? 2 : 1);
}

std::int64_t png_decoding_bytes(const PngLayout& png) {
  const std::int64_t pixels = png.width * png.height;
  const std::int64_t raw = raw_bytes(png), inflated = png_inflated_bytes(png);
  const bool palette = png.colour_type == 3, wide = png.depth == 16;
  // A transparency chunk adds an alpha channel.
  const int out_n = palette ? 1 : std::min(png_channels(png.colour_type) + 1, 4);
  const std::int64_t out = pixels * out_n * (wide ? 2 : 1);
  const std::int64_t pass = png.interlaced ? out / 2 + png.width * 8 : 0;
  const std::int64_t colours = palette ? pixels * 4 : 0;
  const std::int64_t compressed = 2 * png.image_data + 4096;
  // Growing the inflated lines, the old buffer and the new are both held.
  const std::int64_t inflating = compressed + inflated + (png.interlaced ? raw : 0);
  const std::int64_t unpacking = inflated + out + pass + colours;
  const std::int64_t narrowing = wide ? out + pixels * out_n : 0;
  return std::max({inflating, unpacking, narrowing});
}

std::string png_kind(const PngLayout& png) {
  const char* const colours[] = {"grey", "", "RGB", "palette", "grey and alpha", "", "RGBA"};
  return std::to_string(png.depth) + "-bit " + colours[png.colour_type] +
         (png.interlaced ? ", interlaced" : "");
}

Failure check_image_data(Source& source) {
  unsigned char header[8], zlib[2];
  int zlib_got = 0;  // of the zlib header, which may span chunks
  for (std::int64_t at = header_end;;) {
    if (source.read_at(at, header, 8) != 8) return {Why::cut_short, ""};
    const std::int64_t length = be32(header);
    if (std::memcmp(header + 4, "IEND", 4) == 0) break;
    if (std::memcmp(header + 4, "IDAT", 4) == 0) {
      if (!sum_holds(source, at, length)) return {Why::damaged_png, wrong_sums};
      for (std::int64_t k = 0; k < length && zlib_got < 2; ++k)
        if (source.read_at(at + 8 + k, zlib + zlib_got, 1) == 1) ++zlib_got;
    }
    at += 12 + length;
  }
  if (zlib_got < 2 || !zlib_header_sound(zlib[0], zlib[1]))
    return {Why::damaged_png, "Corrupt PNG"};
  return {};
}
