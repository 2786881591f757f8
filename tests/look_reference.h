// A cell's look the plain way, pixel by pixel, which the look that the
// readers make in wide steps is checked against.
#pragma once

#include "picture/look.h"
#include "picture/pixels.h"

// The look of the cell's pixels (no_colour where the picture has none), its
// digits drawn in `ink`: the ground is the most frequent colour of the row
// above the glyphs, which no template's column reaches, in the columns that
// hold no ink, or where every column holds some, in all of them.
void reference_look(const CellColours& cell, int w, Colour ink, CellLook& look);
