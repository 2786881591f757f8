// What a picture was found to be, and what was read of it: the verdict on
// its cells, and the messages that say it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/cells.h"
#include "picture/look.h"
#include "picture/pixels.h"
#include "picture/reading.h"
#include "picture/screen_reading.h"

class KeptFont;

// A picture sized as the statistics screen or larger, which shows some of
// its numbers or cannot be read, is a damaged screen; a smaller one is
// another picture.
Verdict damaged_or_other(const ScreenReading& s);

// What weighing the cells found, beside their readings, for the verdict.
struct Weighing {
  int best = 0;             // the most cells any colour reads
  int read_by_columns = 0;  // read by their columns' codes, before the weighing
  std::string found_in;     // the colour the digits were found in, where not the game's
  std::string ambiguity;    // where colours read the cells differently
};

// Weighs what was read in the cells, in the game's ink or in the colour
// whose digits read more cells (`pixels` gives them, when they are asked
// for; a palette's when `palette`); `path` names the picture. `looks`, when
// given, are the cells as read in the game's ink.
Weighing weigh(const std::function<CellPixels()>& pixels, bool palette, const std::string& path,
               ScreenReading& s, const CellLooks* looks = nullptr, KeptFont* kept = nullptr);
// Whether the weighing settles what the picture is, or it may still be read
// another way: it shows colours that disagree, or enough cells are read.
bool settled(const Weighing& w, const ScreenReading& s);
// Says what the picture is, and what was read, or why nothing was.
void conclude(const Weighing& w, const std::string& path, ScreenReading& s);

// Weighs, and concludes.
void finish(const std::function<CellPixels()>& pixels, bool palette, const std::string& path,
            ScreenReading& s, const CellLooks* looks = nullptr, KeptFont* kept = nullptr);
