// Pictures that are not the game's own 8-bit BMP, decoded: of each only the
// window that the statistics screen's cells lie in is decoded and kept, in
// bounded memory, in buffers kept from one picture to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decoders/inflate.h"
#include "decoders/limits.h"
#include "decoders/stb.h"
#include "picture/digits.h"
#include "picture/failure.h"
#include "picture/source.h"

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

// What decoding keeps from one picture to the next, as large as the largest
// so far, so that a season allocates it once: the inflater, a PNG's lines as
// they are unfiltered, the window's colours, and stb_image's feed. Only the
// buffers carry over; each picture fills what it reads afresh.
struct DecodeBuffers {
  Inflater inflater;
  std::vector<unsigned char> lines;
  StbDecoder stb;
  // The window's colours, as many as the most asked for, and never filled
  // ahead: pages are touched only as they are written.
  Colour* window_pixels(std::size_t n);
  std::unique_ptr<Colour[]> window;
  std::size_t window_size = 0;
};

// Decodes the PNG whose first bytes are head: line by line where it can, or
// `whole` with stb_image; otherwise why not.
Failure decode_png(Source& source, const unsigned char* head, std::size_t got, Decoded& picture,
                   DecodeBuffers& buffers, bool whole = false);

// ---- For the decoders ----------------------------------------------------------

// Refuses what is wider or taller than the decoder takes. Asked first: the
// bytes of larger sides are not counted, as they may not fit in 64 bits.
Failure check_sides(std::int64_t width, std::int64_t height);
// Refuses what takes more bytes to decode than ZAQ allows.
Failure check_bytes(std::int64_t width, std::int64_t height, const std::string& kind,
                    std::int64_t bytes);

// The lines, from the top, that a picture of this size has its cells'
// glyph rows on, and the columns the cells span, within the picture.
void window_of(Decoded& picture);
