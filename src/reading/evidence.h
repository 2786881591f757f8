// The weighing: each cell's number checked again, never changed, against
// what the screen itself shows. A mark can match a template (a dot is a 1, a
// bar a 4), so a number read by its columns is doubted wherever its cell
// deviates from the screen's own font, pitches, ground and layout: each
// doubted cell keeps the first rule it breaks (rules.h).
//
// Its words, beside the usual ones:
//   telling column  the key column of a glyph, the one the templates fix
//   pitch           the advance from one telling column to the next
//   parts           the columns of a glyph before its telling column, and
//                   from it on with its spacing: its bearings
//   ink             the colour the digits are drawn in (palette index 0x33)
//   ground          the background: the most frequent colour above the
//                   glyphs where no ink is; its texture, scattered colours
//   marks, drawn    what is neither ink nor ground: shades, outlines, marks
//   look            a cell's glyph box, coded column by column (CellLook)
//   doubtful        a cell whose number is kept but not trusted; a game with
//                   one is unsure
//   verdict         what a picture was found to be; failure (Why), why the
//                   readers could not read it at all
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
