// The loops here are written for the compiler to take 16 columns at a step:
// masks of all ones for "is", codes built by doubling and adding, no branch
// on a pixel's colour.
#include "picture/look_maker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "picture/digits.h"

namespace {

constexpr int step = 16;

// 0xff where `is` holds, 0 elsewhere: a byte lane's mask.
unsigned char mask(bool is) {
  return static_cast<unsigned char>(0u - static_cast<unsigned>(is));
}

// A byte's mask as a pixel's: all ones, or none.
template <typename Pixel>
Pixel widened(unsigned char m) {
  if constexpr (sizeof(Pixel) == 1)
    return m;
  else
    return static_cast<Pixel>(Pixel{0} - static_cast<Pixel>(m & 1u));
}

// Each column's number, to tell by a compare of bytes which lie in the cell.
template <int room>
constexpr std::array<unsigned char, room> columns() {
  std::array<unsigned char, room> at{};
  for (int c = 0; c < room; ++c) at[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  return at;
}

}  // namespace

template <typename Pixel>
void CellLines<Pixel>::copy(int r, const Pixel* from, std::size_t n, std::size_t got) {
  // Steps of a known length: the compiler makes a copy or a fill of a length
  // known only when it runs with a string instruction, which costs more to
  // start than these lines.
  std::fill(std::begin(copied[r]), std::end(copied[r]), Pixel{0});
  if (n < step) {
    for (std::size_t c = 0; c < n; ++c) copied[r][c] = from[c];
  } else {
    for (std::size_t c = 0; c + step <= n; c += step)
      std::memcpy(copied[r] + c, from + c, step * sizeof(Pixel));
    std::memcpy(copied[r] + n - step, from + n - step, step * sizeof(Pixel));
  }
  at[r] = copied[r];
  real[r] = static_cast<std::uint16_t>(got);  // at most grid_size
}

template <typename Pixel>
LookMaker<Pixel>::LookMaker(const CellLines<Pixel>& lines, int w, Pixel ink)
    : lines_(lines), w_(w), ink_(ink) {
  const auto n = static_cast<std::size_t>(w);
  whole_ = std::all_of(std::begin(lines.real), std::end(lines.real),
                       [&](std::uint16_t real) { return real >= n; });
}

template <typename Pixel>
void LookMaker<Pixel>::codes(int* column, CellLook* look) {
  // The ink alone, bit r of code[c] for row r, a byte a column for rows 0-7
  // and one for rows 8-10.
  const auto ink_codes = [&] {
    constexpr int room = CellLines<Pixel>::room;
    static constexpr auto column_of = columns<room>();
    alignas(16) unsigned char low[room] = {}, high[room] = {};
    const Pixel ink = ink_;
    for (int r = 0; r < glyph_rows; ++r) {
      const auto limit = static_cast<unsigned char>(std::min<int>(lines_.real[r], w_));
      if (!limit) continue;
      const Pixel* line = lines_.at[r];
      unsigned char* to = r < 8 ? low : high;
      const auto bit = static_cast<unsigned char>(1u << (r % 8));
      // All the room, in whole steps, the columns past the line's end masked.
      for (int c = 0; c < room; ++c)
        to[c] |= mask(line[c] == ink) & mask(column_of[static_cast<std::size_t>(c)] < limit) & bit;
    }
    const int w = w_;  // a store through `column` could otherwise change it
    for (int c = 0; c < w; ++c) column[c] = low[c] | high[c] << 8;
  };
  if (!look || w_ <= 0) {
    if (w_ > 0) ink_codes();
    if (look) look->w = std::max(w_, 0);
    return;
  }
  look->w = w_;
  // A ground of one colour is told from the top line alone; any other from
  // the columns without ink.
  const int top = std::min<int>(lines_.real[glyph_rows - 1], w_);
  const Pixel* line = lines_.at[glyph_rows - 1];
  const Pixel* first =
      std::find_if(line, line + std::max(top, 0), [this](Pixel p) { return p != ink_; });
  bool plain = first != line + std::max(top, 0);
  if (plain) {
    // In whole steps, without a branch: the line has room for them.
    constexpr int room = CellLines<Pixel>::room;
    static constexpr auto column_of = columns<room>();
    const Pixel g = *first, ink = ink_;
    const auto width = static_cast<unsigned char>(top);
    unsigned char others = 0;
    for (int c = 0; c < room; ++c)
      others |= mask(line[c] != ink) & mask(line[c] != g) &
                mask(column_of[static_cast<std::size_t>(c)] < width);
    plain = !others;
    ground_ = g;
    grounded_ = plain;
  }
  if (!plain) {
    ink_codes();
    find_ground(column);
  }
  if (whole_)
    see<true>(column, *look);
  else
    see<false>(column, *look);
}

template <typename Pixel>
void LookMaker<Pixel>::find_ground(const int* column) {
  struct Tally {
    Pixel colour[few_colours];
    int count[few_colours] = {};
    int size = 0;
    bool few = true;
    void add(Pixel c) {
      for (int i = 0; i < size; ++i)
        if (colour[i] == c) return void(++count[i]);
      if (size == few_colours)
        few = false;
      else
        colour[size] = c, count[size++] = 1;
    }
  } above, spacing;
  const int top = std::min<int>(lines_.real[glyph_rows - 1], w_);
  const Pixel* line = lines_.at[glyph_rows - 1];
  if constexpr (sizeof(Pixel) == 1) {
    // A palette's index counts in a table of its own, a byte each: a
    // textured ground shows more colours than a search among them would
    // spare.
    struct Table {
      unsigned char count[256] = {};
      Pixel order[few_colours];  // in the order they first show
      int size = 0;
      void add(Pixel c) {
        if (count[c]++ == 0 && size++ < few_colours) order[size - 1] = c;
      }
      bool tells(Pixel& ground) const {
        if (size == 0 || size > few_colours) return false;
        ground = order[0];
        for (int i = 1; i < size; ++i)
          if (count[order[i]] > count[ground]) ground = order[i];
        return true;
      }
    } above_all, between;
    for (int c = 0; c < top; ++c) {
      if (line[c] == ink_) continue;
      above_all.add(line[c]);
      if (!column[c]) between.add(line[c]);
    }
    grounded_ = (between.size ? between : above_all).tells(ground_);
    return;
  }
  for (int c = 0; c < top && (above.few || spacing.few); ++c) {
    if (line[c] == ink_) continue;
    above.add(line[c]);
    if (!column[c]) spacing.add(line[c]);
  }
  const Tally& from = spacing.size ? spacing : above;
  grounded_ = from.size > 0 && from.few;
  if (grounded_)
    ground_ = from.colour[std::max_element(from.count, from.count + from.size) - from.count];
}

// Down all the lines a column at a time, the codes held in registers: each
// row doubles a code and adds its bit, from the top row down, a mask of 0xff
// being -1. In whole steps as far as the width reaches; pixels past it, or
// past a line's own end where the lines are not `whole`, are neither ink
// nor drawn. The rows that show nothing drawn are coded, and turned over at
// the end.
template <typename Pixel>
template <bool whole>
void LookMaker<Pixel>::see(int* column, CellLook& look) {
  static_assert(glyph_rows > 8 && glyph_rows <= 16, "two bytes a column");
  constexpr int room = CellLines<Pixel>::room;
  static_assert(room % step == 0, "whole steps");
  static constexpr auto column_of = columns<room>();
  const Pixel* __restrict at[glyph_rows];
  std::copy(std::begin(lines_.at), std::end(lines_.at), at);
  unsigned char limit[glyph_rows];
  for (int r = 0; r < glyph_rows; ++r)
    limit[r] = static_cast<unsigned char>(std::min<int>(lines_.real[r], w_));
  Seen seen;
  auto& ink_rows = seen.ink_rows;
  auto& undrawn = seen.undrawn;
  auto& least = seen.least;
  auto& most = seen.most;
  // Taken by value: a store of a pixel could otherwise change them.
  const Pixel ink = ink_, ground = ground_;
  const unsigned char grounded = mask(grounded_);
  const auto width = static_cast<unsigned char>(w_);  // 1 to grid_size
  const int steps = (w_ + step - 1) / step;
  for (int s = 0; s < steps; ++s) {
    // The codes go to this function's own arrays, which no line overlaps:
    // GCC, not knowing it of eleven pointers, would test each at run time,
    // and give up. (Clang takes the loop as it can, without being told.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
    for (int k = 0; k < step; ++k) {
      const int c = s * step + k;
      const unsigned char beyond = mask(column_of[static_cast<std::size_t>(c)] >= width);
      Pixel low = static_cast<Pixel>(~Pixel{0}), high = 0;
      const auto add = [&](int r, unsigned char& code, unsigned char& undrawn_code) {
        const unsigned char past =
            whole ? beyond : mask(column_of[static_cast<std::size_t>(c)] >= limit[r]);
        const Pixel b = at[r][c];
        // Where the lines are whole, ink past the width is in no column read.
        const auto is_ink =
            static_cast<unsigned char>(whole ? mask(b == ink) : mask(b == ink) & ~past);
        const auto not_drawn =
            static_cast<unsigned char>(is_ink | (mask(b == ground) & grounded) | past);
        code = static_cast<unsigned char>(code + code - is_ink);
        undrawn_code = static_cast<unsigned char>(undrawn_code + undrawn_code - not_drawn);
        low = std::min(low, static_cast<Pixel>(b | widened<Pixel>(not_drawn)));
        high = std::max(high, static_cast<Pixel>(b & ~widened<Pixel>(not_drawn)));
      };
      unsigned char code = 0, undrawn_code = 0;
      // Unrolled, or GCC leaves the loop over the columns as it is.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 16
#endif
      for (int r = glyph_rows - 1; r >= 8; --r) add(r, code, undrawn_code);
      ink_rows[1][c] = code;
      undrawn[1][c] = undrawn_code;
      code = undrawn_code = 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 16
#endif
      for (int r = 7; r >= 0; --r) add(r, code, undrawn_code);
      ink_rows[0][c] = code;
      undrawn[0][c] = undrawn_code;
      least[c] = low;
      most[c] = high;
    }
  }
  keep(seen, steps * step, column, look);
}

// What see() found, into the codes and the look: the columns of the width,
// the look's being blank past it as made; the other colours' least and
// greatest over the `seen` columns, past the width none.
template <typename Pixel>
void LookMaker<Pixel>::keep(const Seen& seen, int seen_columns, int* column, CellLook& look) {
  constexpr auto all_rows = static_cast<std::uint16_t>((1u << glyph_rows) - 1);
  std::uint16_t inks = 0;
  const int w = w_;  // a store through `column` could otherwise change it
  for (int c = 0; c < w; ++c) {
    const auto ink_rows =
        static_cast<std::uint16_t>(seen.ink_rows[0][c] | seen.ink_rows[1][c] << 8);
    const auto drawn =
        static_cast<std::uint16_t>(~(seen.undrawn[0][c] | seen.undrawn[1][c] << 8) & all_rows);
    column[c] = ink_rows;
    look.ink[c] = ink_rows;
    look.drawn[c] = static_cast<std::uint16_t>(drawn | ink_rows);
    inks = static_cast<std::uint16_t>(inks | ink_rows);
  }
  Pixel least = static_cast<Pixel>(~Pixel{0}), most = 0;
  for (int c = 0; c < seen_columns; ++c) {
    least = std::min(least, seen.least[c]);
    most = std::max(most, seen.most[c]);
  }
  least_ = least;
  most_ = most;
  others_ = least <= most;
  inked_ = inks != 0;
}

// The least colour above `after` that is neither the ink nor the ground: a
// pass down each line in wide steps, pixels past the width or a line's end
// counting for nothing. False where there is none.
template <typename Pixel>
bool LookMaker<Pixel>::next_other(Pixel after, Pixel* next) const {
  constexpr int room = CellLines<Pixel>::room;
  static constexpr auto column_of = columns<room>();
  const int end = (w_ + step - 1) / step * step;
  const unsigned char grounded = mask(grounded_);
  Pixel least = static_cast<Pixel>(~Pixel{0});
  unsigned char found = 0;
  for (int r = 0; r < glyph_rows; ++r) {
    const Pixel* line = lines_.at[r];
    const auto limit = static_cast<unsigned char>(std::min<int>(lines_.real[r], w_));
    for (int c = 0; c < end; ++c) {
      const Pixel b = line[c];
      const auto is = static_cast<unsigned char>(
          mask(b > after) & mask(b != ink_) & ~(mask(b == ground_) & grounded) &
          mask(column_of[static_cast<std::size_t>(c)] < limit));
      least = std::min(least, static_cast<Pixel>(b | ~widened<Pixel>(is)));
      found |= is;
    }
  }
  *next = least;
  return found != 0;
}

// Between the least and the greatest other colour that the codes' pass
// found, each next one is a pass of its own in wide steps, never a look at
// each pixel: few cells hold more than two. Only which colours stand in the
// cell is weighed, not how many of each.
template <typename Pixel>
void LookMaker<Pixel>::colours(CellLook& look) const {
  Census& census = look.colours;
  if (others_) census.put(least_, 1);
  for (Pixel c = least_; others_ && census.few && c < most_;) {
    Pixel next = 0;
    if (!next_other(c, &next)) break;
    if (census.size == few_colours)
      census.few = false;
    else
      census.put(next, 1);
    c = next;
  }
  if (grounded_) census.put(ground_, 1);  // the top line shows it
  look.ground = grounded_ ? static_cast<Colour>(ground_) : no_colour;
  if (inked_) census.put(ink_, 1);
  census.few = census.few && census.size <= few_colours;
}

template struct CellLines<unsigned char>;
template struct CellLines<Colour>;
template class LookMaker<unsigned char>;
template class LookMaker<Colour>;

void look_at(const CellColours& cell, int w, Colour ink, CellLook& look) {
  CellLines<Colour> lines;
  for (int r = 0; r < glyph_rows; ++r) {
    const Colour* row = cell[r];
    const auto real = static_cast<std::size_t>(std::find(row, row + grid_size, no_colour) - row);
    lines.copy(r, row, grid_size, real);
  }
  int column[grid_size + 1] = {};
  LookMaker<Colour> maker(lines, w, ink);
  maker.codes(column, &look);
  look.count = 0;
  look.reading = scan_columns(column, w, &look.count, nullptr, look.matches);
  maker.colours(look);
}
