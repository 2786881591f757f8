// The statistics screen read from a picture of any kind ZAQ reads, in the
// colour its digits are drawn in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/cells.h"
#include "picture/kind.h"
#include "picture/reading.h"
#include "picture/source.h"

// What a picture is: the statistics screen, read; or, not read, a
// statistics screen damaged (cut short, compressed, broken, locked, or
// partly read), another picture, a picture of a kind that cannot be, or no
// picture at all.
enum class Found { screen, damaged, other_picture, jpeg, gif, other_file };

// A picture is the statistics screen when this many of its cells are read,
// a number with no ink beside it that its digits cannot explain: two of its
// three rows' worth, so that a row painted out or blank still leaves one.
constexpr int screen_cells = 12;

struct ScreenReading {
  // Lines for standard error, "zaq: ...", in the order they are to be shown,
  // all before the picture's results.
  std::vector<std::string> messages;
  // False when the picture cannot be read; the last message says why.
  bool read = false;
  bool opened = true;  // false when not even its file could be opened
  Found found = Found::other_file;
  Reading readings[cell_count] = {};
  int digits[cell_count] = {};  // found in each cell
  // Whether a cell holds ink beside its digits that is no digit of the
  // game's font: its reading is kept, and doubted.
  bool doubtful[cell_count] = {};
  // The picture's size, and whether its storage row 0 is its bottom line,
  // to show where the cells lie on it.
  std::int64_t width = 0, height = 0;
  bool bottom_up = true;
};

// Whether a cell was read: a number, and no ink beside it unexplained.
inline bool cell_read(const ScreenReading& s, int i) {
  return s.digits[i] > 0 && !s.doubtful[i];
}

// A picture read with a cell not read or doubtful: its results may be off.
bool unsure(const ScreenReading& s);

// Reads the eighteen cells of the picture at path, which messages call
// `name` (the path by default).
ScreenReading read_screen(const std::string& path, const std::string& name = "");

// The same from a source of the picture's bytes, called `name` in messages.
ScreenReading read_screen(Source& source, const std::string& name);

struct Decoded;
// The same for a picture decoded already, whose ink is found by its colour.
ScreenReading read_screen(const Decoded& picture, const std::string& name);

// The parts of a file that reading it takes, [from, to), given its first
// head_bytes: the header and, of the game's own BMP, the stretches of the lines
// that its cells lie in; of any other picture, the whole file. Bytes left
// out may read as 0 and the readings stay the same.
struct Range {
  std::int64_t from, to;
};
std::vector<Range> bytes_to_read(const unsigned char* head, std::size_t got, std::int64_t size);
