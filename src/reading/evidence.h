// The evidence of each cell beyond the columns that tell its digits, from
// the shape that the game's font, drawn as a person reads it, gives each
// digit: a mark that happens to match a template, ink that starts no digit,
// two numbers in one cell, and the colours of something laid over the
// number, such as the mouse pointer, each doubt a cell's number.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "picture/look.h"
#include "picture/pixels.h"
#include "picture/screen_reading.h"

// Doubts the number of each cell whose look shows it to be other than a
// number of the game's font drawn in `ink`: the looks of the cells that show
// digits, and their pixels, which `pixels` gives when they are asked for. A
// reading is never changed.
void weigh_evidence(const CellLooks& looks, Colour ink, ScreenReading& s,
                    const std::function<const CellPixels&()>& pixels);
