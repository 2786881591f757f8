// A cell's look, made in one place for every kind of picture: from the
// cell's glyph rows as bytes of a palette (the game's own BMP) or as
// colours (a decoded picture), in one pass down all of them 16 columns at
// a step, the codes of its ink and of what else is drawn, then its colours.
#pragma once

#include <cstdint>

#include "picture/look.h"
#include "picture/pixels.h"

// The glyph rows of a cell: each line's pixels where they stand, `room`
// wide so that the loops over them have no tail, and how many of each are
// the picture's (0 for a line that lies outside it). Lines are looked at in
// place, or copied into room of their own; past the picture's pixels,
// nothing counts. Only the counts are cleared when it is made: a clearing
// of the pointers as well would be a string instruction, slow to start, for
// each cell.
template <typename Pixel>
struct CellLines {
  static constexpr int room = (grid_size + 15) / 16 * 16;
  const Pixel* at[glyph_rows];
  std::uint16_t real[glyph_rows] = {};
  alignas(16) Pixel copied[glyph_rows][room];

  // Copies n pixels of line r, n at most room, of which `real` are the
  // picture's.
  void copy(int r, const Pixel* from, std::size_t n, std::size_t real);
};

// Makes a cell's look from its lines, `w` columns wide, its digits drawn in
// `ink`. The ground is what the top line shows in the columns without ink,
// as the spacing between glyphs, or where every column holds some, in all
// of them: its most frequent colour, the first seen of those as frequent,
// and none where more than a few colours stand there (a textured ground);
// none too where the top line shows nothing but the ink.
template <typename Pixel>
class LookMaker {
 public:
  LookMaker(const CellLines<Pixel>& lines, int w, Pixel ink);

  // Each column's ink code into column[0, w), bit r for row r, as the scan
  // takes them; and where `look` is given, its ink and drawn rows.
  void codes(int* column, CellLook* look);
  // The look's colours: those other than the ink and the ground (few of
  // them, or not), the ground and the ink. After codes() with the look.
  void colours(CellLook& look) const;

 private:
  // The codes of each column that see() finds, a byte for rows 0-7 and
  // one for rows 8-10, and each column's least and greatest other colour.
  struct Seen {
    alignas(16) unsigned char ink_rows[2][CellLines<Pixel>::room],
        undrawn[2][CellLines<Pixel>::room];
    alignas(16) Pixel least[CellLines<Pixel>::room], most[CellLines<Pixel>::room];
  };

  void find_ground(const unsigned char* inked);
  void generic_ground(const Pixel* line, int top, const unsigned char* inked);
  void palette_ground(const Pixel* line, int top, const unsigned char* inked, Pixel g);
  void see(int* column, CellLook& look);
  template <bool whole>
  void see(int* column, CellLook& look);
  void keep(const Seen& seen, int* column, CellLook& look);
  bool next_other(Pixel after, Pixel* next) const;
  void palette_census(std::uint64_t (&present)[4]) const;
  // The colours neither the ink nor the ground, least first, into `census`.
  void others(Census& census) const;
  void palette_others(Census& census) const;

  const CellLines<Pixel>& lines_;
  int w_;
  Pixel ink_;
  Pixel ground_ = 0;
  bool grounded_ = false;
  bool whole_ = true;  // every line holds the whole width
  // Of the colours neither the ink nor the ground: the least and the
  // greatest, where any stands; and whether any pixel is the ink.
  Pixel least_ = 0, most_ = 0;
  bool others_ = false, inked_ = false;
  // What the pass saw, of `seen_columns_` columns, kept for the colours.
  Seen seen_;
  int seen_columns_ = 0;
};

// The look of a cell of pixels (no_colour where the picture has none), as a
// decoded picture's are sampled: its codes, the digits read in them, and its
// colours.
void look_at(const CellColours& cell, int w, Colour ink, CellLook& look);
