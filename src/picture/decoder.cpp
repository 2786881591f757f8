// PNG and true-colour BMP through stb_image's decoders (stb.cpp). The file
// is read through the program's own descriptor, a block at a time; the
// picture's size is checked before anything is decoded, and every allocation
// of the decoder is held to what that size needs, so that no file can make
// it take more memory.
#include "picture/decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "picture/bytes.h"
#include "picture/stb.h"
#include "platform/files.h"

namespace {

// ---- What a file is ----------------------------------------------------------

const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool starts_with(const unsigned char* head, std::size_t got, const char* text) {
  const std::size_t n = std::strlen(text);
  return got >= n && std::memcmp(head, text, n) == 0;
}

}  // namespace

Format identify(const unsigned char* head, std::size_t got) {
  if (got >= sizeof png_signature && std::memcmp(head, png_signature, sizeof png_signature) == 0)
    return Format::png;
  if (got >= 30 && le16(head + 28) == 8) return Format::bmp8;
  if (got < 30) return Format::short_bmp;
  if (starts_with(head, got, "BM")) return Format::bmp;
  if (starts_with(head, got, "\xff\xd8\xff")) return Format::jpeg;
  if (starts_with(head, got, "GIF87a") || starts_with(head, got, "GIF89a")) return Format::gif;
  return Format::unknown;
}

Colour Decoded::colour(std::int64_t line, std::int64_t column) const {
  const std::size_t at = (static_cast<std::size_t>(line) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(column)) *
                         static_cast<std::size_t>(channels);
  const unsigned char* p = pixels.get() + at;
  if (channels < 3) return static_cast<Colour>(p[0]) * 0x010101u;  // grey
  return static_cast<Colour>(p[0]) << 16 | static_cast<Colour>(p[1]) << 8 | p[2];
}

void sample(const Decoded& picture, std::int32_t x0, std::int32_t x, std::int32_t y0,
            std::int32_t y, CellColours& cell) {
  for (auto& row : cell) std::fill(std::begin(row), std::end(row), no_colour);
  for (std::int64_t r = 0; r < glyph_rows && x0 + r < x; ++r) {
    const std::int64_t line = picture.height - 1 - (x0 + r);
    if (line < 0 || line >= picture.height) continue;
    for (std::int64_t c = 0; c < grid_size && y0 + c < y; ++c) {
      if (y0 + c >= 0 && y0 + c < picture.width) cell[r][c] = picture.colour(line, y0 + c);
    }
  }
}

namespace {

// ---- Reading the file --------------------------------------------------------

// The decoder asks for a few bytes at a time; they come from a block read
// at once, and long runs of pixels straight from the file.
struct Source {
  void start(int file) { fd = file, next = 0, at = held = 0, ended = false; }
  int fd = -1;
  std::int64_t next = 0;  // file position of the block's end
  std::size_t at = 0, held = 0;
  bool ended = false;
  unsigned char block[65536];
};

int read_bytes(void* user, char* data, int size) {
  Source& s = *static_cast<Source*>(user);
  std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 0, given = 0;
  while (given < wanted && !s.ended) {
    if (s.at == s.held) {
      if (wanted - given >= sizeof s.block) {  // a long run: no need to copy it twice
        const long n =
            read_at(s.fd, s.next, reinterpret_cast<unsigned char*>(data + given), wanted - given);
        if (n <= 0) s.ended = true;
        if (n > 0) given += static_cast<std::size_t>(n), s.next += n;
        continue;
      }
      const long n = read_at(s.fd, s.next, s.block, sizeof s.block);
      if (n <= 0) {
        s.ended = true;
        break;
      }
      s.at = 0, s.held = static_cast<std::size_t>(n), s.next += n;
    }
    const std::size_t n = s.held - s.at < wanted - given ? s.held - s.at : wanted - given;
    std::memcpy(data + given, s.block + s.at, n);
    s.at += n, given += n;
  }
  return static_cast<int>(given);
}

void skip_bytes(void* user, int n) {
  Source& s = *static_cast<Source*>(user);
  if (n <= 0) return;
  const std::size_t k = static_cast<std::size_t>(n);
  if (k <= s.held - s.at) {
    s.at += k;
  } else {
    s.next += static_cast<std::int64_t>(k - (s.held - s.at));
    s.at = s.held = 0;
  }
}

int at_end(void* user) {
  const Source& s = *static_cast<const Source*>(user);
  return s.ended && s.at == s.held;
}

// ---- Which pictures are decoded ----------------------------------------------

const std::string damaged = ": save the screenshot again";
const std::string other_depths = ": save the screenshot as an 8-, 24- or 32-bit BMP, or as PNG";

std::string too_large(std::int64_t width, std::int64_t height) {
  return "is " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels, more than ZAQ reads (" + std::to_string(largest_side) + " a side and " +
         std::to_string(largest_decoded >> 20) + " MiB of pixels)";
}

// Refuses what is too large to decode; channels is the most the decoder may
// give for each pixel.
std::string check_size(std::int64_t width, std::int64_t height, int channels) {
  if (width > largest_side || height > largest_side || width * height * channels > largest_decoded)
    return too_large(width, height);
  return {};
}

bool byte_mask(std::uint32_t m) {
  return m == 0xffu || m == 0xff00u || m == 0xff0000u || m == 0xff000000u;
}

// How large a picture says it is: the most the decoder may give for each
// pixel, and the bytes per colour it unpacks them to first.
struct Size {
  std::int64_t width = 0, height = 0;
  int channels = 4, bytes = 1;
};

// A BMP of another depth than 8: the uncompressed 24- and 32-bit ones are
// decoded, and 32-bit ones with a mask of a whole byte for each colour.
std::string check_bmp(int fd, const unsigned char* head, Size& size) {
  unsigned char h[70] = {};
  const long got = read_at(fd, 0, h, sizeof h);
  if (got < 54) return "is a damaged BMP (its header is cut short)" + damaged;
  const std::uint32_t header = le32(h + 14), compression = le32(h + 30);
  const unsigned bpp = le16(head + 28);
  if (header != 40 && header != 56 && header != 108 && header != 124)
    return "is a BMP of a kind ZAQ does not read (a header of " + std::to_string(header) +
           " bytes)" + other_depths;
  if (compression == 1 || compression == 2) return "is an RLE-compressed BMP" + other_depths;
  if (bpp == 1 || bpp == 4 || bpp == 16)
    return "is a " + std::to_string(bpp) + "-bit BMP" + other_depths;
  bool readable = (bpp == 24 || bpp == 32) && compression == 0;
  if (bpp == 32 && compression == 3 && got >= 66) {
    const std::uint32_t r = le32(h + 54), g = le32(h + 58), b = le32(h + 62);
    readable = byte_mask(r) && byte_mask(g) && byte_mask(b) && r != g && g != b && r != b;
  }
  if (!readable)
    return "is a BMP of a kind ZAQ does not read (" + std::to_string(bpp) +
           " bits per pixel, compression " + std::to_string(compression) + ")" + other_depths;
  const std::int32_t width = static_cast<std::int32_t>(le32(h + 18));
  const std::int32_t height = static_cast<std::int32_t>(le32(h + 22));
  size.width = width;
  size.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
  size.channels = bpp == 32 ? 4 : 3;
  if (size.width <= 0 || size.height == 0) return "is a damaged BMP (it has no pixels)" + damaged;
  const std::string large = check_size(size.width, size.height, size.channels);
  if (!large.empty()) return large;
  // The decoder would take missing pixels for black ones.
  const std::int64_t line = (size.width * bpp + 31) / 32 * 4;
  if (file_size(fd) < static_cast<std::int64_t>(le32(h + 10)) + line * size.height)
    return "is a damaged BMP (it ends before its pixels do)" + damaged;
  return {};
}

// A PNG's size and colours stand in its first chunk, right after the
// signature.
std::string check_png(const unsigned char* head, std::size_t got, Size& size) {
  if (got < 26) return "is a damaged PNG (cut short)" + damaged;
  const int colour_type = head[25];
  size.width = be32(head + 16);
  size.height = be32(head + 20);
  size.channels = colour_type == 0 ? 1 : colour_type == 4 ? 2 : colour_type == 2 ? 3 : 4;
  size.bytes = head[24] == 16 ? 2 : 1;
  return check_size(size.width, size.height, size.channels);
}

// Whether the PNG's chunks run past the end of the file before its last.
bool cut_short(int fd) {
  const std::int64_t size = file_size(fd);
  for (std::int64_t at = sizeof png_signature; at < size;) {
    unsigned char chunk[8];
    if (read_at(fd, at, chunk, sizeof chunk) < static_cast<long>(sizeof chunk)) return true;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) return false;
    at += 12 + static_cast<std::int64_t>(be32(chunk));  // length, type, data, check sum
  }
  return true;
}

}  // namespace

std::string decode(int fd, Format format, const unsigned char* head, std::size_t got,
                   Decoded& picture) {
  Size size;
  std::string problem;
  if (format == Format::png)
    problem = check_png(head, got, size);
  else if (format == Format::bmp)
    problem = check_bmp(fd, head, size);
  else
    return "is not a PNG or a BMP";
  if (!problem.empty()) return problem;
  // Each buffer holds at most the unpacked lines with a byte before each, or
  // the compressed data, which are smaller unless the file is made to burst.
  const std::int64_t unpacked =
      size.width * size.height * size.channels * size.bytes + 8 * size.height;
  stb_allow(static_cast<std::size_t>(2 * unpacked + (std::int64_t{1} << 16)));

  static Source source;
  source.start(fd);
  const StbReader callbacks{read_bytes, skip_bytes, at_end};
  int w = 0, h = 0, n = 0;
  unsigned char* data = stb_decode(callbacks, &source, &w, &h, &n);
  if (!data) {
    const std::string kind = format == Format::png ? "PNG" : "BMP";
    const std::string why = stb_refused() ? "it holds far more data than its pixels need"
                            : format == Format::png && cut_short(fd) ? "it is cut short"
                                                                     : stb_failure();
    return "is a damaged " + kind + " (" + why + ")" + damaged;
  }
  picture.width = w;
  picture.height = h;
  picture.channels = n;
  picture.pixels = std::unique_ptr<unsigned char, void (*)(void*)>(data, stb_free);
  return {};
}
