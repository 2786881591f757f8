// The game's 32-bit counters: two's complement numbers whose sums and
// differences wrap around, as the game's own do. The arithmetic is done on
// unsigned values, where wrapping is defined, and mapped back here.
#pragma once

#include <cstdint>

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
