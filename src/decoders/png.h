// A PNG read before it is decoded: what its header says, whether its chunks
// hold together, and how many bytes decoding it takes, so that a picture
// too large for that is refused before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decoders/inflate.h"
#include "picture/failure.h"
#include "picture/source.h"

// What is broken in a PNG whose chunks' check sums fail.
inline const char* const wrong_sums = "its check sums do not match its bytes";

struct PngLayout {
  std::int64_t width = 0, height = 0;
  int depth = 8;        // bits per channel, or per palette index
  int colour_type = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
  std::int64_t image_data = 0;  // the bytes of its IDAT chunks
  // Where the palette's colours stand in the file, and how many bytes: at
  // most 256 colours of three.
  std::int64_t palette_at = -1, palette_bytes = 0;
};

// Reads the header from the first `got` bytes of the file and walks its
// chunks a block at a time, stopping at the first that cannot be right:
// why, where they do not hold together.
Failure read_png_layout(Source& source, const unsigned char* head, std::size_t got, PngLayout& png);

// For a PNG that is decoded whole, as png_lines checks its data as they
// come: the check sum of each data chunk, and the zlib header that starts
// them: why not, where they do not hold. Asked after read_png_layout, which
// found the chunks to hold together.
Failure check_image_data(Source& source);

// The most bytes that stb_image holds at once to decode it. Its sides must
// be within the decoder's first: the header's largest do not fit in 64 bits.
std::int64_t png_decoding_bytes(const PngLayout& png);

// The most bytes the inflated lines take in the decoder: the header's guess,
// which an interlaced picture's passes overrun, so that it doubles. The same
// sides as png_decoding_bytes.
std::int64_t png_inflated_bytes(const PngLayout& png);

// The channels of a pixel of the colour type: 1 for grey or a palette
// index, 2 grey and alpha, 3 RGB, 4 RGBA.
int png_channels(int colour_type);

// "16-bit RGBA, interlaced", for messages.
std::string png_kind(const PngLayout& png);

// Whether png_lines reads the picture: one not interlaced, of 8 or 16 bits
// a channel or a palette index of 8.
bool png_lines_readable(const PngLayout& png);

// Decodes the lines of the picture given, counted from its top and in that
// order, and of them the columns [left, right), as 0xRRGGBB colours into
// pixels, line after line (alpha left out, 16 bits taken by their high
// byte, a palette index by its colour, as stb_image gives them): its data
// are inflated and its lines unfiltered as they come, keeping only the line
// above, and the data after the last one needed are neither inflated nor
// unfiltered, so that a burst of data or a break there does not matter.
// Why not, where it was not decoded. The inflater and the line buffers are
// kept from picture to picture.
Failure png_lines(Source& source, const PngLayout& png, const std::vector<std::int64_t>& lines,
                  std::int64_t left, std::int64_t right, std::uint32_t* pixels, Inflater& inflater,
                  std::vector<unsigned char>& buffers);
