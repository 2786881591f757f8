// Writes the test pictures in other kinds than the game's 8-bit BMP. PNG is
// framed here, chunk by chunk, so that every colour type, depth and
// interlacing can be made, and broken ones too; its data are compressed
// with stb_image_write's zlib.
#include "formats.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "deflate.h"

// From libstb, which builds stb_image_write with it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len,
                                             int quality);

namespace {

void put_be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

std::uint32_t crc32(const std::string& bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (const char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
  return ~crc;
}

std::string adler32(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (const char c : bytes) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  std::string out;
  put_be32(out, b << 16 | a);
  return out;
}

// The picture's palette index at a line counted from the top.
std::uint8_t index_at(const Bitmap& bmp, std::int64_t line, std::int64_t column) {
  const std::int64_t row = bmp.height < 0 ? line : bmp.rows() - 1 - line;
  return bmp.pixels[static_cast<std::size_t>(row * bmp.stride() + column)];
}

// The samples of one pixel in the PNG's colour type and depth.
void put_pixel(std::string& out, std::uint8_t index, PngKind kind) {
  const std::array<std::uint8_t, 3> c = palette_colour(index);
  std::vector<std::uint8_t> samples;
  switch (kind.colours) {
    case PngColours::grey:
      samples = {index};
      break;
    case PngColours::grey_alpha:
      samples = {index, 255};
      break;
    case PngColours::rgb:
      samples = {c[0], c[1], c[2]};
      break;
    case PngColours::rgba:
      samples = {c[0], c[1], c[2], 255};
      break;
    case PngColours::palette:
      out += static_cast<char>(index);
      return;
  }
  for (const std::uint8_t v : samples) {
    out += static_cast<char>(v);
    if (kind.depth == 16) out += static_cast<char>(v);  // v * 257, high byte first
  }
}

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The five filters in an order where each follows each, itself too, once
// in 25 lines.
const int every_pair[25] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 1, 2, 1,
                            3, 1, 4, 2, 2, 3, 2, 4, 3, 3, 4, 4};

// A line's bytes under PNG filter f (0 to 4), from the line and the one
// above it, `bpp` bytes a pixel.
std::string filtered(int f, const std::string& line, const std::string& above, std::size_t bpp) {
  std::string out(line.size(), '\0');
  const auto at = [](const std::string& s, std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(s[i]));
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int a = i >= bpp ? at(line, i - bpp) : 0, b = above.empty() ? 0 : at(above, i),
              c = i >= bpp && !above.empty() ? at(above, i - bpp) : 0;
    const int predicted = f == 1   ? a
                          : f == 2 ? b
                          : f == 3 ? (a + b) / 2
                          : f == 4 ? paeth(a, b, c)
                                   : 0;
    out[i] = static_cast<char>((at(line, i) - predicted) & 0xff);
  }
  return out;
}

// The lines of one pass of the picture, each after its filter byte.
void put_pass(std::string& out, const Bitmap& bmp, PngKind kind, int x0, int y0, int dx, int dy) {
  if (x0 >= bmp.width || y0 >= bmp.rows()) return;  // an empty pass has no lines
  const int channels[] = {1, 2, 3, 4, 1};           // in the order of PngColours
  const std::size_t bpp = static_cast<std::size_t>(
      std::max(1, channels[static_cast<int>(kind.colours)] * kind.depth / 8));
  std::string above;
  int n = 0;
  for (std::int64_t y = y0; y < bmp.rows(); y += dy, ++n) {
    std::string line;
    for (std::int64_t x = x0; x < bmp.width; x += dx) put_pixel(line, index_at(bmp, y, x), kind);
    const int f = kind.filters == PngFilters::every_pair   ? every_pair[n % 25]
                  : kind.filters == PngFilters::from_above ? 2 + n % 3
                                                           : 0;
    out += static_cast<char>(f);
    out += filtered(f, line, above, bpp);
    above = line;
  }
}

}  // namespace

const std::string& png_signature() {
  static const std::string signature("\x89PNG\r\n\x1a\n", 8);
  return signature;
}

std::string png_chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  put_be32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type + data;
  put_be32(chunk, crc32(type + data));
  return chunk;
}

std::string with_sums_made_again(std::string png) {
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i]));
    };
    const std::size_t n = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (at + 12 + n > png.size()) break;
    std::string sum;
    put_be32(sum, crc32(png.substr(at + 4, 4 + n)));
    png.replace(at + 8 + n, 4, sum);
    at += 12 + n;
  }
  return png;
}

std::string zlib(const std::string& data) {
  int size = 0;
  std::string copy = data;
  unsigned char* packed = stbi_zlib_compress(reinterpret_cast<unsigned char*>(&copy[0]),
                                             static_cast<int>(copy.size()), &size, 8);
  if (!packed) throw std::runtime_error("cannot compress");
  std::string out(reinterpret_cast<char*>(packed), static_cast<std::size_t>(size));
  std::free(packed);
  return out;
}

std::string png_header(std::uint32_t width, std::uint32_t height, int depth, int colour_type) {
  std::string header;
  put_be32(header, width);
  put_be32(header, height);
  header += static_cast<char>(depth);
  header += static_cast<char>(colour_type);
  header += std::string("\0\0\0", 3);  // compression, filter, no interlacing
  return header;
}

std::string png_claiming(std::uint32_t width, std::uint32_t height, int colour_type,
                         const std::string& data, int depth, bool interlaced) {
  std::string header = png_header(width, height, depth, colour_type);
  header.back() = static_cast<char>(interlaced ? 1 : 0);
  const std::string palette = colour_type == 3 ? png_chunk("PLTE", std::string(768, '\x40')) : "";
  return png_signature() + png_chunk("IHDR", header) + palette + png_chunk("IDAT", data) +
         png_chunk("IEND", "");
}

std::string zlib_bomb(std::uint64_t size) {
  // One block of fixed codes: a literal 0, then copies of 258 bytes from one
  // byte back, each a length code of 8 bits and a distance code of 5.
  std::string out("\x78\x01", 2);
  std::uint32_t bits = 0;
  int count = 0;
  const auto put = [&](std::uint32_t code, int n) {  // the code's bits, highest first
    for (int i = n - 1; i >= 0; --i) {
      bits |= ((code >> i) & 1u) << count;
      if (++count == 8) out += static_cast<char>(bits), bits = 0, count = 0;
    }
  };
  put(1, 1);             // the last block
  put(1, 1), put(0, 1);  // fixed codes: 01, its low bit first
  put(0x30, 8);          // a literal 0
  for (std::uint64_t made = 1; made + 258 <= size; made += 258) {
    put(0xc5, 8);  // length 258
    put(0, 5);     // distance 1
  }
  put(0, 7);  // the block's end
  if (count) out += static_cast<char>(bits);
  // Adler-32 of zeros: 1 in its low half, their count in its high half.
  const std::uint64_t made = 1 + (size - 1) / 258 * 258;
  const std::uint32_t b = static_cast<std::uint32_t>(made % 65521);
  put_be32(out, b << 16 | 1u);
  return out;
}

std::string png_file(const Bitmap& bmp, PngKind kind) {
  static const int colour_types[] = {0, 4, 2, 6, 3};  // in the order of PngColours
  std::string header =
      png_header(static_cast<std::uint32_t>(bmp.width), static_cast<std::uint32_t>(bmp.rows()),
                 kind.depth, colour_types[static_cast<int>(kind.colours)]);
  header.back() = static_cast<char>(kind.interlaced ? 1 : 0);
  std::string file = png_signature() + png_chunk("IHDR", header);
  if (kind.colours == PngColours::palette) {
    std::string palette;
    for (std::uint32_t i = 0; i < 256; ++i) {
      for (const std::uint8_t v : palette_colour(i)) palette += static_cast<char>(v);
    }
    file += png_chunk("PLTE", palette);
  }
  std::string lines;
  if (kind.interlaced) {
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : passes) put_pass(lines, bmp, kind, p[0], p[1], p[2], p[3]);
  } else {
    put_pass(lines, bmp, kind, 0, 0, 1, 1);
  }
  std::string data;
  if (kind.broken_from_line >= 0) {
    // A block of no type after the whole lines: the data break there.
    const std::size_t line = lines.size() / static_cast<std::size_t>(bmp.rows());
    const std::string whole =
        lines.substr(0, line * static_cast<std::size_t>(kind.broken_from_line));
    DeflateBits b;
    b.fixed_block(whole, false);
    b.bits(1, 1);
    b.bits(3, 2);
    data = zlib_framed(b.bytes());
  } else {
    data = kind.stored ? zlib_framed(stored_blocks(lines, true)) + adler32(lines) : zlib(lines);
  }
  return file + png_chunk("IDAT", data) + png_chunk("IEND", "");
}

std::string rgb_png(std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint8_t>& rgb) {
  std::string lines;
  for (std::uint32_t y = 0; y < height; ++y) {
    lines += '\0';  // no filter
    lines.append(reinterpret_cast<const char*>(rgb.data()) + std::size_t{y} * width * 3,
                 std::size_t{width} * 3);
  }
  return png_signature() + png_chunk("IHDR", png_header(width, height, 8, 2)) +
         png_chunk("IDAT", zlib(lines)) + png_chunk("IEND", "");
}

std::string truecolour_bmp(const Bitmap& bmp, int bpp, bool top_down, bool bitfields) {
  const std::uint32_t bytes = static_cast<std::uint32_t>(bpp / 8);
  const std::uint32_t stride = (static_cast<std::uint32_t>(bmp.width) * bytes + 3u) & ~3u;
  const std::uint32_t masks = bitfields ? 12 : 0, offset = 14 + 40 + masks;
  const std::uint32_t rows = static_cast<std::uint32_t>(bmp.rows());
  std::string file(offset, '\0');
  file[0] = 'B';
  file[1] = 'M';
  put_le32(file, 2, offset + stride * rows);
  put_le32(file, offset_at, offset);
  put_le32(file, 14, 40);
  put_le32(file, width_at, static_cast<std::uint32_t>(bmp.width));
  put_le32(file, height_at, top_down ? 0u - rows : rows);
  put_le16(file, 26, 1);
  put_le16(file, bpp_at, static_cast<std::uint16_t>(bpp));
  put_le32(file, 30, bitfields ? 3 : 0);
  put_le32(file, 34, stride * rows);
  // With bitfields the bytes of a pixel are red, green, blue and one unused,
  // the other way round from the usual blue, green, red.
  if (bitfields) {
    put_le32(file, 54, 0xffu);
    put_le32(file, 58, 0xff00u);
    put_le32(file, 62, 0xff0000u);
  }
  for (std::uint32_t r = 0; r < rows; ++r) {
    const std::int64_t line = top_down ? r : rows - 1 - r;
    std::string out;
    for (std::int64_t x = 0; x < bmp.width; ++x) {
      const std::array<std::uint8_t, 3> c = palette_colour(index_at(bmp, line, x));
      const std::uint8_t order[4] = {bitfields ? c[0] : c[2], c[1], bitfields ? c[2] : c[0], 255};
      out.append(reinterpret_cast<const char*>(order), bytes);
    }
    out.resize(stride, '\0');
    file += out;
  }
  return file;
}

std::string reordered_bmp(const Bitmap& bmp, std::uint8_t shift) {
  const std::string plain = bmp.file();
  std::string file = plain;
  const std::size_t palette = 54, offset = palette + 4 * 256;
  for (std::size_t j = 0; j < 256; ++j) {
    const std::size_t from = (j + 256 - shift) % 256;
    file.replace(palette + 4 * j, 4, plain, palette + 4 * from, 4);
  }
  for (std::size_t i = offset; i < file.size(); ++i)
    file[i] = static_cast<char>((static_cast<unsigned char>(file[i]) + shift) % 256);
  return file;
}
