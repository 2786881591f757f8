// The outputs of a season, side by side. Each takes the games one by one
// and the season at the end, and knows only what it writes: a new output is
// one writer and one option.
#pragma once

#include "season/game.h"
#include "season/season.h"

class Writer {
 public:
  virtual ~Writer() = default;
  // Before the first game.
  virtual void begin() {}
  // A picture named, or a statistics screen found in a folder.
  virtual void game(const Game& game) = 0;
  // After the last one, with the season's count and sums. False when the
  // output could not be written, which it has said.
  virtual bool end(const Season& season) = 0;
};
