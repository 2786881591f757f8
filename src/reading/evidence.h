// The weighing: each cell's number checked again, never changed, against
// what the screen itself shows. A mark can match a template (a dot is a 1, a
// bar a 4), so a number read by its columns is doubted wherever its cell
// deviates from the screen's own font, pitches, ground and layout: each
// doubted cell keeps the first rule it breaks (rules.h).
#pragma once

#include <functional>

#include "picture/look.h"
#include "picture/pixels.h"
#include "picture/screen_reading.h"

class KeptFont;

// Doubts the number of each cell whose look deviates from what the other
// cells show, its digits drawn in `ink`: the looks of the cells that show
// digits, and their pixels, which `pixels` gives when they are asked for. A
// screen drawn exactly in the `kept` font is weighed in a glance, and one
// whose whole weighing finds nothing is kept in it.
void weigh_evidence(const CellLooks& looks, Colour ink, ScreenReading& s,
                    const std::function<const CellPixels&()>& pixels, KeptFont* kept = nullptr);
