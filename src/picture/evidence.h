// The evidence of each cell beyond the columns that tell its digits, from
// the shape that the game's font, drawn as a person reads it, gives each
// digit: a mark that happens to match a template, ink that starts no digit,
// two numbers in one cell, and the colours of something laid over the
// number, such as the mouse pointer, each doubt a cell's number.
#pragma once

#include "picture/ink.h"
#include "picture/verdict.h"

// Doubts the number of each cell whose pixels show it to be other than a
// number of the game's font drawn in `ink`. A reading is never changed.
void weigh_evidence(const CellPixels& pixels, Colour ink, ScreenReading& s);
