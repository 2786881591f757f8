// The number that the screenshot reader gives for one cell, and the 32-bit
// wrap-around arithmetic that readings are combined with.
#pragma once

#include <cstdint>

// -1: the picture cannot be opened; -2: it is not an 8-bit BMP; otherwise the
// number shown in the cell, built modulo 2^32.
using Reading = std::int32_t;

// Readings wrap like the game's own 32-bit counters. The arithmetic is done on
// unsigned values, where wrapping is defined, and mapped back here.
inline std::int32_t to_int32(std::uint32_t v) {
  return v <= 0x7fffffffu ? static_cast<std::int32_t>(v)
                          : static_cast<std::int32_t>(v - 0x80000000u) - 0x7fffffff - 1;
}

inline std::int32_t add32(std::int32_t a, std::int32_t b) {
  return to_int32(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return to_int32(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
