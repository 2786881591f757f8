// Decoded pictures, and the PNG. What decoding a picture takes is worked out
// from its header before anything is decoded, and a picture that would take
// more than decoding_limit is refused. Then only what the cells need is
// decoded: a PNG's lines as far as the last cell's, streamed through the
// inflater (png_lines.cpp); an interlaced PNG, or one of fewer than 8 bits,
// is decoded whole with stb_image (stb.cpp), which holds no more than its
// header needs, with room to spare.
#include "decoders/decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "bytes/bytes.h"
#include "decoders/png.h"
#include "decoders/stb.h"
#include "picture/cells.h"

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

std::string pixels_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height) + " pixels";
}

}  // namespace

Failure check_sides(std::int64_t width, std::int64_t height) {
  if (width > largest_side || height > largest_side)
    return {Why::too_large, pixels_text(width, height) + "; ZAQ decodes at most " +
                                std::to_string(largest_side) + " a side"};
  return {};
}

Failure check_bytes(std::int64_t width, std::int64_t height, const std::string& kind,
                    std::int64_t bytes) {
  if (bytes > decoding_limit)
    return {Why::too_large, pixels_text(width, height) + " of " + kind + ", which take " +
                                std::to_string((bytes + (1 << 20) - 1) >> 20) +
                                " MiB to decode; ZAQ decodes at most " +
                                std::to_string(decoding_limit >> 20) + " MiB"};
  return {};
}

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

Colour* DecodeBuffers::window_pixels(std::size_t n) {
  if (n > window_size) window.reset(new Colour[window_size = n]);
  return window.get();
}

namespace {

// ---- PNG -------------------------------------------------------------------------

// A PNG: its chunks must hold together, and hold no more data than its
// pixels need, which a decompression bomb does.
Failure check_png(Source& source, const unsigned char* head, std::size_t got, PngLayout& png,
                  std::int64_t& bytes) {
  Failure broken = read_png_layout(source, head, got, png);
  if (broken.failed()) return broken;
  Failure wide = check_sides(png.width, png.height);
  if (wide.failed()) return wide;
  Failure large =
      check_bytes(png.width, png.height, png_kind(png), bytes = png_decoding_bytes(png));
  if (large.failed()) return large;
  // Stored blocks, the largest deflate makes, add 5 bytes to each 65535.
  const std::int64_t inflated = png_inflated_bytes(png);
  if (png.image_data > inflated + inflated / 8192 + 65536) return {Why::too_much_data, ""};
  return {};
}

// A well-formed file takes no more than its header says; a file made to
// burst takes more, and is stopped soon after.
std::int64_t budget_for(std::int64_t bytes) {
  return std::min(decoding_limit, 2 * bytes + (std::int64_t{1} << 20));
}

// stb_image's decoding of the whole picture, of which the window is kept.
Failure decode_whole(Source& source, std::int64_t bytes, Decoded& picture, DecodeBuffers& buffers) {
  // stb_image checks neither the chunks' sums nor the zlib header's window.
  Failure unsound = check_image_data(source);
  if (unsound.failed()) return unsound;
  int w = 0, h = 0, n = 0;
  StbFailure failure = StbFailure::none;
  unsigned char* data =
      buffers.stb.decode(source, static_cast<std::size_t>(budget_for(bytes)), &w, &h, &n, &failure);
  if (!data) {
    switch (failure) {
      case StbFailure::out_of_memory:
        return {Why::no_memory, ""};
      case StbFailure::over_budget:
        return {Why::too_much_data, ""};
      default:
        return {Why::damaged_png, stb_failure()};
    }
  }
  picture.width = w;
  picture.height = h;
  window_of(picture);
  const std::size_t columns = static_cast<std::size_t>(picture.columns);
  Colour* pixels = buffers.window_pixels(picture.lines.size() * columns);
  for (std::size_t l = 0; l < picture.lines.size(); ++l) {
    for (std::size_t c = 0; c < columns; ++c) {
      const unsigned char* p =
          data + (picture.lines[l] * w + picture.left + static_cast<std::int64_t>(c)) * n;
      pixels[l * columns + c] =
          n < 3 ? static_cast<Colour>(p[0]) * 0x010101u  // grey
                : static_cast<Colour>(p[0]) << 16 | static_cast<Colour>(p[1]) << 8 | p[2];
    }
  }
  buffers.stb.free(data);
  picture.pixels = pixels;
  return {};
}

}  // namespace

Failure decode_png(Source& source, const unsigned char* head, std::size_t got, Decoded& picture,
                   DecodeBuffers& buffers, bool whole) {
  PngLayout png;
  std::int64_t bytes = 0;
  Failure problem = check_png(source, head, got, png, bytes);
  if (problem.failed()) return problem;
  if (whole || !png_lines_readable(png)) return decode_whole(source, bytes, picture, buffers);
  picture.width = static_cast<std::int32_t>(png.width);
  picture.height = static_cast<std::int32_t>(png.height);
  window_of(picture);
  Colour* pixels =
      buffers.window_pixels(picture.lines.size() * static_cast<std::size_t>(picture.columns));
  Failure broken =
      png_lines(source, png, picture.lines, picture.left, picture.left + picture.columns, pixels,
                buffers.inflater, buffers.lines);
  if (broken.failed()) return broken;
  picture.pixels = pixels;
  return {};
}
