// Pictures that are not the game's own 8-bit BMP: PNG and true-colour BMP
// decoded into memory with stb_image, in bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "picture/bmp8.h"
#include "picture/source.h"

// The largest picture that is decoded: 16384 pixels a side, and 256 MiB of
// memory for the decoder, which an 8K screenshot in RGBA takes.
constexpr std::int64_t largest_side = 16384;
constexpr std::int64_t decoding_limit = std::int64_t{256} << 20;

// A decoded picture: its lines from the top, each pixel 1 to 4 bytes (grey,
// grey and alpha, RGB, RGBA), held once, as stb_image made them.
struct Decoded {
  std::int32_t width = 0, height = 0;
  int channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, nullptr};

  // The pixel's RGB colour, alpha left out.
  Colour colour(std::int64_t line, std::int64_t column) const;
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
