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
  if (plain) return see(column, *look);
  // The ground is told by the columns without ink, which the pass tells:
  // it is taken to be the top line's last colour other than the ink, as
  // numbers start at the cell's left and a font's shade stands over its
  // glyphs, and the pass is made again where the columns say otherwise.
  grounded_ = first != line + std::max(top, 0);
  for (int c = top - 1; grounded_ && c >= 0; --c)
    if (line[c] != ink_) {
      ground_ = line[c];
      break;
    }
  const Pixel guessed = ground_;
  const bool guessed_grounded = grounded_;
  see(column, *look);
  alignas(16) unsigned char inked[CellLines<Pixel>::room] = {};
  for (int c = 0; c < top; ++c) inked[c] = mask(column[c] != 0);
  find_ground(inked);
  if (grounded_ != guessed_grounded || (grounded_ && ground_ != guessed)) see(column, *look);
}

template <typename Pixel>
void LookMaker<Pixel>::see(int* column, CellLook& look) {
  if (whole_)
    see<true>(column, look);
  else
    see<false>(column, look);
}

template <typename Pixel>
void LookMaker<Pixel>::find_ground(const unsigned char* inked) {
  const int top = std::min<int>(lines_.real[glyph_rows - 1], w_);
  const Pixel* line = lines_.at[glyph_rows - 1];
  if constexpr (sizeof(Pixel) == 1) {
    palette_ground(line, top, inked, ground_);
  } else {
    generic_ground(line, top, inked);
  }
}

template <typename Pixel>
void LookMaker<Pixel>::generic_ground(const Pixel* line, int top, const unsigned char* inked) {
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
  for (int c = 0; c < top && (above.few || spacing.few); ++c) {
    if (line[c] == ink_) continue;
    above.add(line[c]);
    if (!inked[c]) spacing.add(line[c]);
  }
  const Tally& from = spacing.size ? spacing : above;
  grounded_ = from.size > 0 && from.few;
  if (grounded_)
    ground_ = from.colour[std::max_element(from.count, from.count + from.size) - from.count];
}

// Most often the colour `g` stands in more than half of the pixels
// counted, which makes it the most frequent: that is told in one
// pass in whole steps, with the other colours only marked, to count how
// many there are. Otherwise each pixel is counted, in a table for a
// palette's indices, as a textured ground shows more colours than a search
// among them would spare.
template <typename Pixel>
void LookMaker<Pixel>::palette_ground(const Pixel* line, int top, const unsigned char* inked,
                                      Pixel g) {
  constexpr int room = CellLines<Pixel>::room;
  static constexpr auto column_of = columns<room>();
  const Pixel ink = ink_;
  const auto width = static_cast<unsigned char>(top);
  alignas(16) unsigned char odd[room];
  unsigned g_above = 0, g_between = 0, above = 0, between = 0;
  for (int c = 0; c < room; ++c) {
    const Pixel b = line[c];
    const unsigned char counted =
        mask(b != ink) & mask(column_of[static_cast<std::size_t>(c)] < width);
    const unsigned char is_g = mask(b == g) & counted;
    odd[c] = counted & ~is_g;
    g_above += is_g & 1u;
    g_between += is_g & ~inked[c] & 1u;
    above += counted & 1u;
    between += counted & ~inked[c] & 1u;
  }
  std::uint64_t odd_above[4] = {}, odd_between[4] = {};
  for (int word = 0; word < room; word += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, odd + word, sizeof bytes);
    if (!bytes) continue;
    for (int c = word; c < word + 8; ++c) {
      if (!odd[c]) continue;
      const std::uint64_t bit = std::uint64_t{1} << (line[c] & 63);
      odd_above[line[c] >> 6] |= bit;
      if (!inked[c]) odd_between[line[c] >> 6] |= bit;
    }
  }
  const auto colours = [](const std::uint64_t(&bits)[4], bool first_too) {
    int n = first_too;
    for (std::uint64_t word : bits)
      for (; word; word &= word - 1) ++n;
    return n;
  };
  // From the spacing between glyphs where there is any, else the whole line.
  const bool spacing = between > 0;
  if (!above) return void(grounded_ = false);  // nothing but the ink
  const int size = spacing ? colours(odd_between, g_between > 0) : colours(odd_above, g_above > 0);
  if (size > few_colours) return void(grounded_ = false);
  if (2 * (spacing ? g_between : g_above) > (spacing ? between : above)) {
    ground_ = g;
    grounded_ = true;
    return;
  }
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
  } above_all, spaced;
  for (int c = 0; c < top; ++c) {
    if (line[c] == ink_) continue;
    above_all.add(line[c]);
    if (!inked[c]) spaced.add(line[c]);
  }
  grounded_ = (spaced.size ? spaced : above_all).tells(ground_);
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
  Seen& seen = seen_;
  auto& ink_rows = seen.ink_rows;
  auto& undrawn = seen.undrawn;
  auto& least = seen.least;
  auto& most = seen.most;
  // Taken by value: a store of a pixel could otherwise change them.
  const Pixel ink = ink_, ground = ground_;
  const unsigned char grounded = mask(grounded_);
  const auto width = static_cast<unsigned char>(w_);  // 1 to grid_size
  const int steps = (w_ + step - 1) / step;
  seen_columns_ = steps * step;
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
  keep(seen, column, look);
}

// What see() found, into the codes and the look: the columns of the width,
// the look's being blank past it as made; the other colours' least and
// greatest over the `seen` columns, past the width none.
template <typename Pixel>
void LookMaker<Pixel>::keep(const Seen& seen, int* column, CellLook& look) {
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
  for (int c = 0; c < seen_columns_; ++c) {
    least = std::min(least, seen.least[c]);
    most = std::max(most, seen.most[c]);
  }
  least_ = least;
  most_ = most;
  others_ = least <= most;
  inked_ = inks != 0;
}

// The other colours, bit i for index i. A column's least and greatest are
// the whole of its others unless an index lies between them: only such
// columns, few of them even in a shaded font, are looked at again, pixel by
// pixel.
template <typename Pixel>
void LookMaker<Pixel>::palette_census(std::uint64_t (&present)[4]) const {
  const auto put = [&present](unsigned i) { present[i >> 6] |= std::uint64_t{1} << (i & 63); };
  put(least_);
  put(most_);
  if (most_ - least_ < 2) return;
  const int seen_columns = seen_columns_;
  for (int c = 0; c < seen_columns; ++c) {
    const unsigned lo = seen_.least[c], hi = seen_.most[c];
    if (lo > hi) continue;
    put(lo);
    put(hi);
    if (hi - lo < 2) continue;
    for (int r = 0; r < glyph_rows; ++r) {
      if (c >= std::min<int>(lines_.real[r], w_)) continue;
      const Pixel b = lines_.at[r][c];
      if (b != ink_ && !(grounded_ && b == ground_)) put(b);
    }
  }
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
  if constexpr (sizeof(Pixel) == 1)
    palette_others(census);
  else
    others(census);
  if (grounded_) census.put(ground_, 1);  // the top line shows it
  look.ground = grounded_ ? static_cast<Colour>(ground_) : no_colour;
  if (inked_) census.put(ink_, 1);
  census.few = census.few && census.size <= few_colours;
}

template <typename Pixel>
void LookMaker<Pixel>::others(Census& census) const {
  if (!others_) return;
  census.put(least_, 1);
  for (Pixel c = least_; census.few && c < most_;) {
    Pixel next = 0;
    if (!next_other(c, &next)) break;
    if (census.size == few_colours)
      census.few = false;
    else
      census.put(next, 1);
    c = next;
  }
}

// The same colours, in the same order, as others() finds.
template <typename Pixel>
void LookMaker<Pixel>::palette_others(Census& census) const {
  if (!others_) return;
  std::uint64_t present[4] = {};
  palette_census(present);
  bool first = true;
  for (unsigned word = 0; word < 4; ++word) {
    for (std::uint64_t bits = present[word]; bits; bits &= bits - 1) {
      const auto index =
          static_cast<Colour>(word * 64 + static_cast<unsigned>(__builtin_ctzll(bits)));
      if (first) {
        census.put(index, 1);
        first = false;
      } else if (!census.few) {
        return;
      } else if (census.size == few_colours) {
        census.few = false;
        return;
      } else {
        census.put(index, 1);
      }
    }
  }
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
