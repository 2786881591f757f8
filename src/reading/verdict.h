// What a picture was found to be, and what was read of it: the verdict on
// its cells, and the messages that say it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/cells.h"
#include "picture/pixels.h"
#include "picture/reading.h"
#include "picture/screen_reading.h"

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
