/*
 * Counts the colours of a cell up to a fixed number, and packs facts about its columns into sets
 * of 128 bits, two words each, so that later steps can combine whole cells with a few bit
 * operations.
 */
#include "picture/look.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void Census::add(Colour c) {
  if (!few || c == no_colour) return;
  for (std::size_t i = 0; i < size; ++i) {
    if (counts[i].first == c) {
      ++counts[i].second;
      return;
    }
  }
  // A seventeenth colour ends the census for good: later calls return at once, and most() gives
  // no_colour.
  if (size == few_colours) {
    few = false;
    return;
  }
  put(c, 1);
}

ColumnSet ColumnSet::span(int from, int to) {
  const auto word = [](int from_bit, int to_bit) -> std::uint64_t {
    // Clamping lets one lambda serve both words: span(60, 70) sets bits 60 to 63 of low and 0 to 5
    // of high.
    from_bit = std::clamp(from_bit, 0, 64), to_bit = std::clamp(to_bit, 0, 64);
    if (from_bit >= to_bit) return 0;
    const std::uint64_t below_to =
        to_bit == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to_bit) - 1;
    return below_to & ~((std::uint64_t{1} << from_bit) - 1);
  };
  return {word(from, to), word(from - 64, to - 64)};
}

LookColumns::LookColumns(const CellLook& l) {
  // A byte a column, in a loop that takes wide steps, then eight columns'
  // bytes gathered into eight bits by one multiply.
  alignas(16) unsigned char ink[grid_size + 8] = {}, other[grid_size + 8] = {};
  const int w = l.w;
  for (int c = 0; c < w; ++c) {
    ink[c] = l.ink[c] != 0;
    other[c] = l.drawn[c] != l.ink[c];
  }
  std::uint64_t words[2][2] = {};
  // The last step may read past w, into the zeroed spare bytes.
  for (int c = 0; c < w; c += 8) {
    std::uint64_t in, out;
    std::memcpy(&in, ink + c, 8);
    std::memcpy(&out, other + c, 8);
    // Each byte must be 0 or 1: bytes 0 and 2 set give 5.
    words[0][c >> 6] |= ((in * 0x0102040810204080u) >> 56) << (c & 63);  // byte k to bit k
    words[1][c >> 6] |= ((out * 0x0102040810204080u) >> 56) << (c & 63);
  }
  inked = {words[0][0], words[0][1]};
  beside = {words[1][0], words[1][1]};
}

Colour Census::most() const {
  if (!few || size == 0) return no_colour;
  // On a tie the colour added first wins.
  return std::max_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(size),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}
