// PNG and true-colour BMP through stb_image's decoders (stb.cpp). The
// picture's bytes come from its source, a block at a time. What
// decoding the picture takes is worked out from its header before anything
// is decoded, and a picture that would take more than decoding_limit is
// refused; the decoder then holds no more than what its header needs, with
// room to spare, so that no file can make it take more memory.
#include "picture/decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "picture/bytes.h"
#include "picture/png.h"
#include "picture/stb.h"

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
// at once, and long runs of pixels straight from the source.
struct Feed {
  void start(Source& from) { source = &from, next = 0, at = held = 0, ended = false; }
  Source* source = nullptr;
  std::int64_t next = 0;  // source position of the block's end
  std::size_t at = 0, held = 0;
  bool ended = false;
  unsigned char block[65536];
};

int read_bytes(void* user, char* data, int size) {
  Feed& s = *static_cast<Feed*>(user);
  std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 0, given = 0;
  while (given < wanted && !s.ended) {
    if (s.at == s.held) {
      if (wanted - given >= sizeof s.block) {  // a long run: no need to copy it twice
        const long n = s.source->read_at(s.next, reinterpret_cast<unsigned char*>(data + given),
                                         wanted - given);
        if (n <= 0) s.ended = true;
        if (n > 0) given += static_cast<std::size_t>(n), s.next += n;
        continue;
      }
      const long n = s.source->read_at(s.next, s.block, sizeof s.block);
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
  Feed& s = *static_cast<Feed*>(user);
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
  const Feed& s = *static_cast<const Feed*>(user);
  return s.ended && s.at == s.held;
}

// ---- Which pictures are decoded ----------------------------------------------

const std::string again = ": save the screenshot again";
const std::string other_depths = ": save the screenshot as an 8-, 24- or 32-bit BMP, or as PNG";

std::string pixels_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height) + " pixels";
}

// Refuses what is too large to decode: wider or taller than the decoder
// takes, or taking more bytes to decode than ZAQ allows.
std::string check_size(std::int64_t width, std::int64_t height, const std::string& kind,
                       std::int64_t bytes) {
  if (width > largest_side || height > largest_side)
    return "is " + pixels_text(width, height) + "; ZAQ decodes at most " +
           std::to_string(largest_side) + " a side";
  if (bytes > decoding_limit)
    return "is " + pixels_text(width, height) + " of " + kind + ", which take " +
           std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB to decode; ZAQ decodes at most " +
           std::to_string(decoding_limit >> 20) + " MiB";
  return {};
}

bool byte_mask(std::uint32_t m) {
  return m == 0xffu || m == 0xff00u || m == 0xff0000u || m == 0xff000000u;
}

// A BMP of another depth than 8: the uncompressed 24- and 32-bit ones are
// decoded, and 32-bit ones with a mask of a whole byte for each colour. The
// decoder holds its pixels alone.
std::string check_bmp(Source& source, const unsigned char* head, std::int64_t& bytes) {
  unsigned char h[70] = {};
  const long got = source.read_at(0, h, sizeof h);
  if (got < 54) return "is cut short" + again;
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
  const std::int64_t width = static_cast<std::int32_t>(le32(h + 18));
  const std::int32_t signed_height = static_cast<std::int32_t>(le32(h + 22));
  const std::int64_t height = signed_height < 0 ? -std::int64_t{signed_height} : signed_height;
  if (width <= 0 || height == 0) return "is a damaged BMP (it has no pixels)" + again;
  const int channels = bpp == 32 ? 4 : 3;
  bytes = width * height * channels + (std::int64_t{1} << 16);
  const std::string large = check_size(width, height, std::to_string(bpp) + "-bit colour", bytes);
  if (!large.empty()) return large;
  // The decoder would take missing pixels for black ones.
  const std::int64_t line = (width * bpp + 31) / 32 * 4;
  if (source.size() < static_cast<std::int64_t>(le32(h + 10)) + line * height)
    return "is cut short" + again;
  return {};
}

// A PNG: its chunks must hold together, and hold no more data than its
// pixels need, which a decompression bomb does.
std::string check_png(Source& source, const unsigned char* head, std::size_t got,
                      std::int64_t& bytes) {
  PngLayout png;
  const std::string broken = read_png_layout(source, head, got, png);
  if (!broken.empty()) return broken + again;
  const std::string large =
      check_size(png.width, png.height, png_kind(png), bytes = png_decoding_bytes(png));
  if (!large.empty()) return large;
  // Stored blocks, the largest deflate makes, add 5 bytes to each 65535.
  const std::int64_t inflated = png_inflated_bytes(png);
  if (png.image_data > inflated + inflated / 8192 + 65536)
    return "is a damaged PNG (it holds far more data than its pixels need)" + again;
  return {};
}

// Decodes what the check found within bounds. A well-formed file takes no
// more than its header says; a file made to burst takes more, and is
// stopped soon after.
std::string run_decoder(Source& source, const std::string& kind, std::int64_t bytes,
                        Decoded& picture) {
  const std::int64_t budget = std::min(decoding_limit, 2 * bytes + (std::int64_t{1} << 20));
  static Feed feed;
  feed.start(source);
  const StbReader callbacks{read_bytes, skip_bytes, at_end};
  int w = 0, h = 0, n = 0;
  StbFailure failure = StbFailure::none;
  unsigned char* data =
      stb_decode(callbacks, &feed, static_cast<std::size_t>(budget), &w, &h, &n, &failure);
  if (!data) {
    switch (failure) {
      case StbFailure::out_of_memory:
        return "is too large to decode in the memory there is: save the screenshot at 1024x768";
      case StbFailure::over_budget:
        return "is a damaged " + kind + " (it holds far more data than its pixels need)" + again;
      default:
        return "is a damaged " + kind + " (" + stb_failure() + ")" + again;
    }
  }
  picture.width = w;
  picture.height = h;
  picture.channels = n;
  picture.pixels = std::unique_ptr<unsigned char, void (*)(void*)>(data, stb_free);
  return {};
}

}  // namespace

std::string decode_png(Source& source, const unsigned char* head, std::size_t got,
                       Decoded& picture) {
  std::int64_t bytes = 0;
  const std::string problem = check_png(source, head, got, bytes);
  return problem.empty() ? run_decoder(source, "PNG", bytes, picture) : problem;
}

std::string decode_bmp(Source& source, const unsigned char* head, std::size_t, Decoded& picture) {
  std::int64_t bytes = 0;
  const std::string problem = check_bmp(source, head, bytes);
  return problem.empty() ? run_decoder(source, "BMP", bytes, picture) : problem;
}
