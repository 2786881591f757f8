// PNG and true-colour BMP. What decoding a picture takes is worked out from
// its header before anything is decoded, and a picture that would take more
// than decoding_limit is refused. Then only what the cells need is decoded:
// a PNG's lines as far as the last cell's, streamed through the inflater
// (png_lines.cpp), a BMP's lines that the cells lie in, read at their
// places; an interlaced PNG, or one of fewer than 8 bits, is decoded whole
// with stb_image (stb.cpp), which holds no more than its header needs, with
// room to spare. The window of the cells' colours is kept from one picture
// to the next.
#include "picture/decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "picture/bytes.h"
#include "picture/cells.h"
#include "picture/png.h"
#include "picture/stb.h"

const Colour* Decoded::line(std::int64_t from_top) const {
  const auto at = std::lower_bound(lines.begin(), lines.end(), from_top);
  if (at == lines.end() || *at != from_top) return nullptr;
  return pixels + (at - lines.begin()) * columns;
}

void sample(const Decoded& picture, std::int32_t x0, std::int32_t x, std::int32_t y0,
            std::int32_t y, CellColours& cell) {
  for (auto& row : cell) std::fill(std::begin(row), std::end(row), no_colour);
  for (std::int64_t r = 0; r < glyph_rows && x0 + r < x; ++r) {
    const Colour* line = picture.line(picture.height - 1 - (x0 + r));
    if (!line) continue;
    // The cell's columns that the line holds, copied whole.
    const std::int64_t end =
        std::min<std::int64_t>({std::int64_t{y0} + grid_size, y, picture.left + picture.columns});
    const std::int64_t from = std::max<std::int64_t>(y0, picture.left);
    if (from < end)
      std::copy(line + (from - picture.left), line + (end - picture.left), cell[r] + (from - y0));
  }
}

namespace {

const std::string again = ": save the screenshot again";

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

const std::string other_depths = ": save the screenshot as an 8-, 24- or 32-bit BMP, or as PNG";

std::string pixels_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height) + " pixels";
}

// Refuses what is wider or taller than the decoder takes. Asked first: the
// bytes of larger sides are not counted, as they may not fit in 64 bits.
std::string check_sides(std::int64_t width, std::int64_t height) {
  if (width > largest_side || height > largest_side)
    return "is " + pixels_text(width, height) + "; ZAQ decodes at most " +
           std::to_string(largest_side) + " a side";
  return {};
}

// Refuses what takes more bytes to decode than ZAQ allows.
std::string check_bytes(std::int64_t width, std::int64_t height, const std::string& kind,
                        std::int64_t bytes) {
  if (bytes > decoding_limit)
    return "is " + pixels_text(width, height) + " of " + kind + ", which take " +
           std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB to decode; ZAQ decodes at most " +
           std::to_string(decoding_limit >> 20) + " MiB";
  return {};
}

// The lines, from the top, that a picture of this size has its cells'
// glyph rows on, and the columns the cells span, within the picture.
void window_of(Decoded& picture) {
  picture.lines.clear();
  for (const Cell& c : cells) {
    for (std::int64_t row = c.rows.x0; row < c.rows.x && row < c.rows.x0 + glyph_rows; ++row) {
      const std::int64_t line = picture.height - 1 - row;
      if (line >= 0 && line < picture.height) picture.lines.push_back(line);
    }
  }
  std::sort(picture.lines.begin(), picture.lines.end());
  picture.lines.erase(std::unique(picture.lines.begin(), picture.lines.end()), picture.lines.end());
  const Columns columns = cell_columns();
  picture.left = std::max<std::int64_t>(0, columns.y0);
  picture.columns =
      std::max<std::int64_t>(0, std::min<std::int64_t>(picture.width, columns.y) - picture.left);
}

// The window's colours, kept for the next picture, as many as the most
// asked for, and never filled ahead.
Colour* window_pixels(std::size_t n) {
  static std::unique_ptr<Colour[]> pixels;
  static std::size_t size = 0;
  if (n > size) pixels.reset(new Colour[size = n]);
  return pixels.get();
}

// ---- BMP -------------------------------------------------------------------------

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
std::string check_bmp(Source& source, const unsigned char* head, BmpLayout& bmp) {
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
    bmp.red = r, bmp.green = g, bmp.blue = b;
  }
  if (!readable)
    return "is a BMP of a kind ZAQ does not read (" + std::to_string(bpp) +
           " bits per pixel, compression " + std::to_string(compression) + ")" + other_depths;
  bmp.bpp = bpp;
  bmp.width = to_int32(le32(h + 18));
  const std::int32_t signed_height = to_int32(le32(h + 22));
  bmp.bottom_up = signed_height >= 0;
  bmp.height = signed_height < 0 ? -std::int64_t{signed_height} : signed_height;
  if (bmp.width <= 0 || bmp.height == 0) return "is a damaged BMP (it has no pixels)" + again;
  const std::string wide = check_sides(bmp.width, bmp.height);
  if (!wide.empty()) return wide;
  const std::int64_t bytes = bmp.width * bmp.height * (bpp == 32 ? 4 : 3) + (std::int64_t{1} << 16);
  const std::string large =
      check_bytes(bmp.width, bmp.height, std::to_string(bpp) + "-bit colour", bytes);
  if (!large.empty()) return large;
  // Missing pixels would read as black ones.
  bmp.line = (bmp.width * bpp + 31) / 32 * 4;
  bmp.offset = le32(h + 10);
  if (source.size() < bmp.offset + bmp.line * bmp.height) return "is cut short" + again;
  return {};
}

// The cells' lines, read at their places in the file; false when one cannot
// be read whole.
bool read_bmp_window(Source& source, const BmpLayout& bmp, Decoded& picture) {
  const std::size_t columns = static_cast<std::size_t>(picture.columns);
  Colour* pixels = window_pixels(picture.lines.size() * columns);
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

// ---- PNG -------------------------------------------------------------------------

// A PNG: its chunks must hold together, and hold no more data than its
// pixels need, which a decompression bomb does.
std::string check_png(Source& source, const unsigned char* head, std::size_t got, PngLayout& png,
                      std::int64_t& bytes) {
  const std::string broken = read_png_layout(source, head, got, png);
  if (!broken.empty()) return broken + again;
  const std::string wide = check_sides(png.width, png.height);
  if (!wide.empty()) return wide;
  const std::string large =
      check_bytes(png.width, png.height, png_kind(png), bytes = png_decoding_bytes(png));
  if (!large.empty()) return large;
  // Stored blocks, the largest deflate makes, add 5 bytes to each 65535.
  const std::int64_t inflated = png_inflated_bytes(png);
  if (png.image_data > inflated + inflated / 8192 + 65536)
    return "is a damaged PNG (it holds far more data than its pixels need)" + again;
  return {};
}

// A well-formed file takes no more than its header says; a file made to
// burst takes more, and is stopped soon after.
std::int64_t budget_for(std::int64_t bytes) {
  return std::min(decoding_limit, 2 * bytes + (std::int64_t{1} << 20));
}

// stb_image's decoding of the whole picture, of which the window is kept.
std::string decode_whole(Source& source, std::int64_t bytes, Decoded& picture) {
  static Feed feed;
  feed.start(source);
  const StbReader callbacks{read_bytes, skip_bytes, at_end};
  int w = 0, h = 0, n = 0;
  StbFailure failure = StbFailure::none;
  unsigned char* data = stb_decode(callbacks, &feed, static_cast<std::size_t>(budget_for(bytes)),
                                   &w, &h, &n, &failure);
  if (!data) {
    switch (failure) {
      case StbFailure::out_of_memory:
        return "is too large to decode in the memory there is: save the screenshot at 1024x768";
      case StbFailure::over_budget:
        return "is a damaged PNG (it holds far more data than its pixels need)" + again;
      default:
        return "is a damaged PNG (" + std::string(stb_failure()) + ")" + again;
    }
  }
  picture.width = w;
  picture.height = h;
  window_of(picture);
  const std::size_t columns = static_cast<std::size_t>(picture.columns);
  Colour* pixels = window_pixels(picture.lines.size() * columns);
  for (std::size_t l = 0; l < picture.lines.size(); ++l) {
    for (std::size_t c = 0; c < columns; ++c) {
      const unsigned char* p =
          data + (picture.lines[l] * w + picture.left + static_cast<std::int64_t>(c)) * n;
      pixels[l * columns + c] =
          n < 3 ? static_cast<Colour>(p[0]) * 0x010101u  // grey
                : static_cast<Colour>(p[0]) << 16 | static_cast<Colour>(p[1]) << 8 | p[2];
    }
  }
  stb_free(data);
  picture.pixels = pixels;
  return {};
}

}  // namespace

std::string decode_png(Source& source, const unsigned char* head, std::size_t got,
                       Decoded& picture) {
  PngLayout png;
  std::int64_t bytes = 0;
  const std::string problem = check_png(source, head, got, png, bytes);
  if (!problem.empty()) return problem;
  if (!png_lines_readable(png)) return decode_png_whole(source, head, got, picture);
  picture.width = static_cast<std::int32_t>(png.width);
  picture.height = static_cast<std::int32_t>(png.height);
  window_of(picture);
  Colour* pixels = window_pixels(picture.lines.size() * static_cast<std::size_t>(picture.columns));
  const std::string broken = png_lines(source, png, picture.lines, picture.left,
                                       picture.left + picture.columns, pixels, budget_for(bytes));
  if (!broken.empty()) return broken + again;
  picture.pixels = pixels;
  return {};
}

std::string decode_png_whole(Source& source, const unsigned char* head, std::size_t got,
                             Decoded& picture) {
  PngLayout png;
  std::int64_t bytes = 0;
  const std::string problem = check_png(source, head, got, png, bytes);
  if (!problem.empty()) return problem;
  // stb_image checks neither the chunks' sums nor the zlib header's window.
  const std::string unsound = check_image_data(source);
  if (!unsound.empty()) return unsound + again;
  return decode_whole(source, bytes, picture);
}

std::string decode_bmp(Source& source, const unsigned char* head, std::size_t, Decoded& picture) {
  BmpLayout bmp;
  const std::string problem = check_bmp(source, head, bmp);
  if (!problem.empty()) return problem;
  picture.width = static_cast<std::int32_t>(bmp.width);
  picture.height = static_cast<std::int32_t>(bmp.height);
  window_of(picture);
  if (!read_bmp_window(source, bmp, picture)) return "is cut short" + again;
  return {};
}
