// Feeds the weighing screens made of the input: eighteen cells whose pixels
// are the ink, a ground, a shade or other colours, as the input's bytes
// choose, most of them numbers of the templates' columns at places and
// pitches the input gives. The sanitizers catch bad memory use and undefined
// behaviour; the checks below catch a weighing that changes a reading or
// undoes a doubt the columns raised.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture/digits.h"
#include "picture/look_maker.h"
#include "reading/evidence.h"
#include "reading/verdict.h"

namespace {

constexpr Colour ground = 0x1c, shade = 0x34;  // beside the game's ink

// Bytes taken in turn, and 0 past the end.
struct Input {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  unsigned next() { return at < size ? data[at++] : 0; }
};

// A cell: a number drawn as template columns at a pitch of the input's,
// then pixels the input sets, each a colour of four.
void cell_of(Input& in, CellColours& cell, int w) {
  for (auto& row : cell)
    for (Colour& p : row) p = ground;
  int column = static_cast<int>(in.next() % 8);
  const int digits = static_cast<int>(in.next() % 11);
  for (int k = 0; k < digits && column < w; ++k) {
    const Template& t = templates[in.next() % template_count];
    for (int r = 0; r < glyph_rows; ++r) {
      if (t.column[r] == '#') cell[r][column] = game_ink;
      if (column + 1 < w && in.next() % 4 == 0) cell[r][column + 1] = shade;
    }
    column += t.advance + static_cast<int>(in.next() % 4);
  }
  const Colour colours[] = {game_ink, ground, shade, 0xff};
  for (unsigned marks = in.next() % 16; marks > 0; --marks) {
    const unsigned at = in.next() | in.next() << 8;
    cell[at % glyph_rows][at / glyph_rows % static_cast<unsigned>(w)] = colours[in.next() % 4];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const int w = 1 + static_cast<int>(in.next() % 70);
  CellPixels pixels(cell_count);
  CellLooks looks(cell_count);
  ScreenReading s;
  for (int i = 0; i < cell_count; ++i) {
    CellColours& cell = pixels[static_cast<std::size_t>(i)].at;
    cell_of(in, cell, w);
    s.readings[i] = recognize(cell, w, game_ink, &s.digits[i], &s.doubtful[i]);
    look_at(cell, w, game_ink, looks[static_cast<std::size_t>(i)]);
  }
  const ScreenReading before = s;
  weigh_evidence(looks, game_ink, s, [&]() -> const CellPixels& { return pixels; });
  for (int i = 0; i < cell_count; ++i) {
    if (s.readings[i] != before.readings[i] || s.digits[i] != before.digits[i]) std::abort();
    if (before.doubtful[i] && !s.doubtful[i]) std::abort();
  }
  return 0;
}
