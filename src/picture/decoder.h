// Pictures that are not the game's own 8-bit BMP: PNG and true-colour BMP,
// of which only the window that the statistics screen's cells lie in is
// decoded and kept, in bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/bmp8.h"
#include "picture/source.h"

// The largest picture that is decoded: 16384 pixels a side, and 256 MiB of
// memory for the decoder, which an 8K screenshot in RGBA takes.
constexpr std::int64_t largest_side = 16384;
constexpr std::int64_t decoding_limit = std::int64_t{256} << 20;

// A decoded picture: its size, and the colours of the lines that the cells
// stand on, 0xRRGGBB, alpha left out.
struct Decoded {
  std::int32_t width = 0, height = 0;
  // The lines kept, counted from the picture's top and in that order, and
  // of each the columns [left, left + columns). The pixels, line after line,
  // are the decoder's, kept for the next picture, and valid until it is
  // decoded.
  std::vector<std::int64_t> lines;
  std::int64_t left = 0, columns = 0;
  const Colour* pixels = nullptr;

  // The colours of a line, or nullptr when it is not kept.
  const Colour* line(std::int64_t from_top) const;
};

// Copies the pixels of the cell of rows [x0, x) and columns [y0, y), its
// rows counted from the picture's bottom line up, as the game's BMP stores
// them, so that the cells lie where they lie in the game's own pictures.
void sample(const Decoded& picture, std::int32_t x0, std::int32_t x, std::int32_t y0,
            std::int32_t y, CellColours& cell);

// Decode the PNG, or the BMP of another depth than 8, whose first bytes are
// head. Empty when it was decoded; otherwise why not, to follow the
// picture's name in a message: "is a 16-bit BMP, ...".
std::string decode_png(Source& source, const unsigned char* head, std::size_t got,
                       Decoded& picture);
std::string decode_bmp(Source& source, const unsigned char* head, std::size_t got,
                       Decoded& picture);

// The PNG decoded whole with stb_image, as an interlaced one or one of
// fewer than 8 bits is, within the same bounds.
std::string decode_png_whole(Source& source, const unsigned char* head, std::size_t got,
                             Decoded& picture);
