/*
 * Sums up a reading's cells as a count and a warning flag, words the reason a cell is doubted, and
 * records a failure in the reading.
 */
#include "picture/screen_reading.h"

int cells_read(const ScreenReading& s) {
  int n = 0;
  for (int i = 0; i < cell_count; ++i) n += cell_read(s, i) ? 1 : 0;
  return n;
}

const char* doubt_words(Doubt why) {
  switch (why) {
    case Doubt::none:
    case Doubt::ink:
      // Both leave the switch for the ink words at the end, as would a value outside the enum.
      break;
    case Doubt::colour:
      return "another colour over it";
    case Doubt::mark:
      return "a mark beside the digits";
    case Doubt::glyph:
      return "a digit drawn unlike the screen's others";
    case Doubt::cut:
      return "a digit cut by the cell's edge";
    case Doubt::too_close:
      return "a digit too close to the one before";
    case Doubt::too_far:
      return "a gap where a digit may be missing";
    case Doubt::spacing:
      return "digits spaced unlike the screen's others";
    case Doubt::moved:
      return "a number out of line with the others";
    case Doubt::zero:
      return "a 0 before the number";
  }
  return "ink beside the digits";
}

bool unsure(const ScreenReading& s) {
  // With eighteen cells, 17 read gives true; a picture that was not read gives false, however few
  // its cells.
  return s.read && cells_read(s) < cell_count;
}

// Leaves `read` as it stands, false by default.
void refuse(ScreenReading& s, const std::string& name, const Failure& failure) {
  s.messages.push_back(failure_words(name, failure));
  s.failure = failure.why;
}
