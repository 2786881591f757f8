// Finding the ink: every colour that stands in a cell is tried there, and
// the cells in which it shows a number of the game's font are counted. The
// game writes a number, 0 at least, in every cell, so its ink shows one in
// each; a cell or two may be painted out, and the ink still shows in the
// others. A shade beside the ink, or a colour scattered over a map, may
// match a template here and there, but leaves ink that no digit explains.
#include "picture/ink.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

namespace {

struct Candidate {
  int cells = 0;  // read: a number, and no ink beside it that its digits cannot explain
  Reading readings[cell_count] = {};
  int digits[cell_count] = {};
  bool doubtful[cell_count] = {};
};

// The colours that stand in the cell's pixels, each once.
std::vector<Colour> colours_of(const CellColours& cell) {
  std::vector<Colour> here(&cell[0][0], &cell[0][0] + glyph_rows * grid_size);
  std::sort(here.begin(), here.end());
  here.erase(std::unique(here.begin(), here.end()), here.end());
  here.erase(std::remove(here.begin(), here.end(), no_colour), here.end());
  return here;
}

}  // namespace

Inks find_inks(const CellPixels& pixels, Colour tried, int at_least) {
  std::map<Colour, Candidate> candidates;
  for (int i = 0; i < cell_count; ++i) {
    const CellColours& cell = pixels[static_cast<std::size_t>(i)].at;
    const std::int32_t w = sub32(cells[i].columns.y, cells[i].columns.y0);
    for (const Colour colour : colours_of(cell)) {
      if (colour == tried) continue;
      int digits = 0;
      bool doubtful = false;
      const Reading r = recognize(cell, w, colour, &digits, &doubtful);
      if (digits == 0) continue;
      Candidate& c = candidates[colour];
      c.readings[i] = r;
      c.digits[i] = digits;
      c.doubtful[i] = doubtful;
      if (!doubtful) ++c.cells;
    }
  }
  int most = 0;
  for (const auto& entry : candidates) most = std::max(most, entry.second.cells);
  Inks inks;
  inks.best = most;
  if (most < at_least) return inks;
  inks.cells = most;
  for (const auto& entry : candidates) {
    const Candidate& c = entry.second;
    if (c.cells != most) continue;
    if (inks.found.empty()) {
      std::copy(std::begin(c.readings), std::end(c.readings), inks.readings);
      std::copy(std::begin(c.digits), std::end(c.digits), inks.digits);
      std::copy(std::begin(c.doubtful), std::end(c.doubtful), inks.doubtful);
    } else if (!std::equal(std::begin(c.readings), std::end(c.readings), inks.readings)) {
      inks.agree = false;
    }
    inks.found.push_back(entry.first);
  }
  return inks;
}

std::string colour_name(Colour c, bool palette) {
  char text[32];
  std::snprintf(text, sizeof text, palette ? "palette index 0x%02x" : "#%06x",
                static_cast<unsigned>(c));
  return text;
}
