// What a picture was found to be, and what was read of it: the verdict on
// its cells, and the messages that say it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/cells.h"
#include "picture/ink.h"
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

struct ScreenReading {
  // Lines for standard error, "zaq: ...", in the order they are to be shown,
  // all before the picture's results.
  std::vector<std::string> messages;
  // False when the picture cannot be read; the last message says why.
  bool read = false;
  bool opened = true;  // false when not even its file could be opened
  Verdict verdict = Verdict::other_file;
  Reading readings[cell_count] = {};
  int digits[cell_count] = {};  // found in each cell
  // Whether a cell holds ink beside its digits that is no digit of the
  // game's font: its reading is kept, and doubted.
  bool doubtful[cell_count] = {};
  // Whether the screen's numbers start alike elsewhere than at their cells'
  // first column, where the game draws them: the picture was cut or padded
  // at its side, and every number doubted.
  bool misplaced = false;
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

// A picture sized as the statistics screen or larger, which shows some of
// its numbers or cannot be read, is a damaged screen; a smaller one is
// another picture.
Verdict damaged_or_other(const ScreenReading& s);

// Says what was read in the cells, in the game's ink or in the colour whose
// digits read more cells (`pixels` gives them, when they are asked for; a
// palette's when `palette`), or why nothing was; `path` names the picture.
// `looks`, when given, are the cells as read in the game's ink. False, with
// nothing said, when too few cells are read and `last` is false: the
// picture may still be read another way.
struct CellLook;
using CellLooks = std::vector<CellLook>;
bool finish(const std::function<CellPixels()>& pixels, bool palette, const std::string& path,
            ScreenReading& s, bool last = true, const CellLooks* looks = nullptr);

// The message of a picture cut short before its cells, after its name.
extern const char* const cut_short_words;
// After the name of a BMP whose pixels are said to start inside its headers.
extern const char* const inside_headers_words;
