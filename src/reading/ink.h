// The colour a statistics screen's digits are drawn in, found where the
// game's own palette index does not show them: the colour in which the most
// cells show a number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/cells.h"
#include "picture/digits.h"
#include "picture/screen_reading.h"

struct Inks {
  std::vector<Colour> found;  // the colours in which the most cells are read
  int cells = 0;              // how many cells that is
  int best = 0;               // the most any colour reads, even fewer than asked
  bool agree = true;          // whether they all read alike
  CellReadings read;          // in the first colour found
};

// The colours other than `tried` in which the most cells are read (a number,
// with no ink beside it that its digits cannot explain), at least
// `at_least` cells; none when no colour is read in that many. A colour that
// shows a digit in a cell or two by chance, as the columns of a
// photograph's pixels may, is never read in most of the cells.
Inks find_inks(const CellPixels& pixels, Colour tried, int at_least);

// "palette index 0x84", or "#f0c830".
std::string colour_name(Colour c, bool palette);
