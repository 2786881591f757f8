// The statistics screen: where its eighteen cells lie, and reading them from
// a picture of any kind ZAQ reads, in the colour its digits are drawn in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/reading.h"

struct Cell {
  std::int32_t x0, x, y0, y;  // storage rows [x0, x), pixel columns [y0, y)
  const char* what;           // its row and resource, for messages
};

// In the order they are read: the rows gathered, bought and sold, each from
// the left: wood, gold, stone, food, iron, coal. Storage rows count up from
// the bottom of the picture.
constexpr int cell_count = 18;
extern const Cell cells[cell_count];

struct ScreenReading {
  // Lines for standard error, "zaq: ...", in the order they are to be shown,
  // all before the picture's results.
  std::vector<std::string> messages;
  // False when the picture cannot be read; the last message says why.
  bool read = false;
  bool opened = true;  // false when not even its file could be opened
  Reading readings[cell_count] = {};
  int digits[cell_count] = {};  // found in each cell
  // The picture's size, and whether its storage row 0 is its bottom line,
  // to show where the cells lie on it.
  std::int64_t width = 0, height = 0;
  bool bottom_up = true;
};

// Reads the eighteen cells of the picture at path.
ScreenReading read_screen(const std::string& path);

struct Decoded;
// The same for a picture decoded already, whose ink is found by its colour.
ScreenReading read_screen(const Decoded& picture, const std::string& path);
