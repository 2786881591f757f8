// Screenshot number reader: samples one cell of an 8-bit BMP into an ink grid
// and recognises the game font's digits in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reading.h"

// The first 30 bytes of a BMP file, in file order.
struct bmpinfo {
  std::int8_t h1, h2;      // signature, "BM"
  std::uint32_t size;      // file size
  std::uint32_t reserved;  //
  std::uint32_t offset;    // start of the pixel data
  std::uint32_t b;         // size of the information header
  std::uint32_t width;     // pixels per line
  std::uint32_t height;    // lines; negative (as signed) when stored top down
  std::uint16_t plans;     // colour planes
  std::uint16_t bpp;       // bits per pixel
};

constexpr std::size_t bmpinfo_size = 30;
bmpinfo parse_bmpinfo(const unsigned char (&bytes)[bmpinfo_size]);

// Ink grid: cell [r][c] is storage row x0 + r, pixel column y0 + c of the cell;
// 3 for ink, 0 for blank.
constexpr int grid_size = 100;
using Grid = std::uint16_t[grid_size][grid_size];

constexpr std::uint8_t ink = 0x33;  // the palette index the game draws digits with

// A digit is known by one column of its glyph, rows 0 (foot) to 10; '#' is ink
// and '.' blank. The 1 also needs the column after it blank.
struct Template {
  int digit;
  const char* column;
  bool next_blank;
  int advance;  // columns from this glyph's start to where the next may start
};
constexpr int template_count = 10;
extern const Template templates[template_count];

// Reads the number in the first w columns of the grid.
Reading recognize(const Grid& a, std::int32_t w);

enum class Fault { none, cannot_open, cannot_read, short_header, not_8bit };

// What draw found out about the file, for the caller's messages.
struct DrawStatus {
  Fault fault = Fault::none;
  int error = 0;        // errno of a failed open or read
  std::size_t got = 0;  // header bytes read, for a short file
  bmpinfo info{};       // valid unless the fault is cannot_open or cannot_read
};

// Reads the number in the cell of storage rows [x0, x) and pixel columns
// [y0, y) of the picture at fname.
Reading draw(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, const char* fname,
             DrawStatus* status = nullptr);

// One line for standard error, "zaq: ...", saying why the picture cannot be read.
std::string fault_message(const DrawStatus& status, const std::string& fname);
