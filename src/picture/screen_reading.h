// What was read of a picture: its eighteen readings, whether each cell was
// read, the messages that say what was found, and the verdict on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/cells.h"
#include "picture/failure.h"
#include "picture/reading.h"

// What a picture is: the statistics screen, read; or, not read, a
// statistics screen damaged (cut short, compressed, broken, locked, or
// partly read), another picture, a picture of a kind that cannot be, or no
// picture at all.
enum class Verdict { screen, damaged, other_picture, jpeg, gif, other_file };
constexpr int verdict_count = 6;

// A picture is the statistics screen when this many of its cells are read,
// a number with no ink beside it that its digits cannot explain: two of its
// three rows' worth, so that a row painted out or blank still leaves one.
constexpr int screen_cells = 12;

// Why a cell's number is doubted: the first rule of the weighing that its
// look breaks, each with its words for the player (verdict.cpp).
enum class Doubt : std::uint8_t {
  none,
  colour,     // a colour no more than two cells show, over the number
  ink,        // ink that no digit's glyph accounts for
  mark,       // something drawn, not the ink, that no glyph accounts for
  glyph,      // a digit drawn otherwise than the screen draws it elsewhere
  cut,        // a glyph that the cell's edge cuts
  too_close,  // a digit closer to the one before than the screen sets them
  too_far,    // a gap between two digits wider than the screen sets them
  spacing,    // digits that the other cells' pitches contradict
  moved,      // a number out of line with the others
  zero,       // a 0 before a number, where the screen pads no others
};

// What the player is told of a doubted cell: what about it the rest of the
// screen does not show ("a digit too close to the one before").
const char* doubt_words(Doubt why);

// What the eighteen cells' digits say, wherever they were read.
struct CellReadings {
  Reading readings[cell_count] = {};
  int digits[cell_count] = {};  // found in each cell
  // Whether a cell's number is doubted, and why: its reading is kept.
  bool doubtful[cell_count] = {};
  Doubt why[cell_count] = {};
};

struct ScreenReading : CellReadings {
  // What is said of the picture, each line named after it ("game1.bmp is
  // cut short: ..."), in the order it is to be shown, before its results;
  // "zaq: " goes before each where it is shown on standard error.
  std::vector<std::string> messages;
  // False when the picture cannot be read; the last message says why.
  bool read = false;
  // Why its readers could not read it, its particulars in the last message;
  // none where they could, whatever the weighing then found it to be. Not
  // in a season kept as text, which keeps what was said.
  Why failure = Why::none;
  bool opened = true;    // false when not even its file could be opened
  bool missing = false;  // and true then where nothing is there by its name
  Verdict verdict = Verdict::other_file;
  // The picture's size, and whether its storage row 0 is its bottom line,
  // to show where the cells lie on it.
  std::int64_t width = 0, height = 0;
  bool bottom_up = true;
};

// Whether a cell was read: a number, and no ink beside it unexplained.
inline bool cell_read(const ScreenReading& s, int i) {
  return s.digits[i] > 0 && !s.doubtful[i];
}

// How many of its cells were read.
int cells_read(const ScreenReading& s);

// A picture read with a cell not read or doubtful: its results may be off.
bool unsure(const ScreenReading& s);

// Refuses the picture for the failure given, its words the last message.
void refuse(ScreenReading& s, const std::string& name, const Failure& failure);
