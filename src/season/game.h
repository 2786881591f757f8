// A game of the season: a picture as it was read, what became of it, and
// its results.
#pragma once

#include <string>

#include "picture/screen_reading.h"
#include "valuation/valuation.h"

struct Game {
  // The path given or found, to open and to show the picture by; and its
  // name: the same for a picture named, its name in its folder for one
  // found in a folder.
  std::string path, name;
  ScreenReading screen;  // the readings, the messages and the verdict
  // Valued when the screen was read: a picture that could not be read has
  // no results, since -1 and -2 are also numbers a cell can show.
  Results results;
  bool in_folder = false;
  // Whether it is shown: a folder's file that is no statistics screen is
  // passed over, and counted.
  bool shown = true;
  // Its place among the season's pictures, from 0, in the order taken.
  int seq = -1;
  // The name of the game of the same numbers that the season counts in its
  // place; empty for most.
  std::string repeats;
  // Where it is counted in the place of an earlier picture of the same
  // numbers, that picture's name and place, and whether it was unsure (or
  // else named as a copy, where this one is not).
  std::string replaces;
  int replaced_seq = -1;
  bool replaced_unsure = false;
};

// Values the game's readings, or clears its results when it was not read.
void value_game(Game& game, const Coefficients& k);

// How good a picture of a game is to count, of those of the same numbers:
// read surely first, then under a name that marks no copy.
constexpr int sure_rank = 2, best_rank = 3;  // a sure one ranks at least sure_rank
int count_rank(const Game& game);
// Whether a picture counted may yet give its place to a later one of its
// game: it was read, and is unsure or named as a copy.
bool may_give_way(const Game& game);
