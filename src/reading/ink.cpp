// Finding the ink: every colour that stands in a cell is tried there, and
// the cells in which it shows a number of the game's font are counted. The
// game writes a number, 0 at least, in every cell, so its ink shows one in
// each; a cell or two may be painted out, and the ink still shows in the
// others. A shade beside the ink, or a colour scattered over a map, may
// match a template here and there, but leaves ink that no digit explains.
#include "reading/ink.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

namespace {

struct Candidate : CellReadings {
  int cells = 0;  // read: a number, and no ink beside it that its digits cannot explain
};

// Each colour that stands in a cell, with its columns' codes: bit r of
// column[c] for the colour in row r. A screen's cell holds a few colours,
// in runs, so one pass over its pixels gathers them all; a photograph's cell
// holds many, and gets none here.
struct Coloured {
  Colour colour;
  int column[grid_size + 1];
};

bool colours_of(const CellColours& cell, std::vector<Coloured>& found) {
  constexpr std::size_t few = 32;
  found.clear();
  std::size_t last = few;  // where the colour of the pixel before stands
  for (int r = 0; r < glyph_rows; ++r) {
    for (int c = 0; c < grid_size; ++c) {
      const Colour colour = cell[r][c];
      if (colour == no_colour) continue;
      if (last == few || found[last].colour != colour) {
        last = 0;
        while (last < found.size() && found[last].colour != colour) ++last;
        if (last == found.size()) {
          if (found.size() == few) return false;
          found.push_back({colour, {}});
        }
      }
      found[last].column[c] |= 1 << r;
    }
  }
  return true;
}

}  // namespace

Inks find_inks(const CellPixels& pixels, Colour tried, int at_least) {
  std::map<Colour, Candidate> candidates;
  std::vector<Coloured> found;
  for (int i = 0; i < cell_count; ++i) {
    const CellColours& cell = pixels[static_cast<std::size_t>(i)].at;
    const std::int32_t w = sub32(cells[i].columns.y, cells[i].columns.y0);
    const auto count = [&](Colour colour, Reading r, int digits, bool doubtful) {
      if (colour == tried || digits == 0) return;
      Candidate& c = candidates[colour];
      c.readings[i] = r;
      c.digits[i] = digits;
      c.doubtful[i] = doubtful;
      if (!doubtful) ++c.cells;
    };
    int digits = 0;
    bool doubtful = false;
    if (colours_of(cell, found)) {
      for (Coloured& in : found) {
        const Reading r = scan_columns(in.column, w, &digits, &doubtful);
        count(in.colour, r, digits, doubtful);
      }
      continue;
    }
    // A photograph's cell: each colour in turn.
    std::vector<Colour> all(&cell[0][0], &cell[0][0] + glyph_rows * grid_size);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (const Colour colour : all) {
      if (colour == no_colour) continue;
      const Reading r = recognize(cell, w, colour, &digits, &doubtful);
      count(colour, r, digits, doubtful);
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
      inks.read = c;
    } else if (!std::equal(std::begin(c.readings), std::end(c.readings), inks.read.readings)) {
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
