// 128-bit unsigned words built from two 64-bit ones, in standard C++: the
// extended format's intermediate results, which need more bits than any
// portable integer type holds.
#pragma once

#include <cstdint>

struct U128 {
  std::uint64_t hi, lo;
};

inline int leading_zeros(std::uint64_t v) {
  if (v == 0) return 64;
  int n = 0;
  for (int step = 32; step > 0; step /= 2) {
    if ((v >> (64 - step)) == 0) {
      n += step;
      v <<= step;
    }
  }
  return n;
}

inline int leading_zeros(U128 v) {
  return v.hi != 0 ? leading_zeros(v.hi) : 64 + leading_zeros(v.lo);
}

inline U128 shift_left(U128 v, int n) {
  if (n == 0) return v;
  if (n >= 128) return {0, 0};
  if (n >= 64) return {v.lo << (n - 64), 0};
  return {v.hi << n | v.lo >> (64 - n), v.lo << n};
}

// Shifts right and sets the lowest bit when any bit shifted out was set, so
// that rounding later still sees that something was there.
inline U128 shift_right_jam(U128 v, std::int32_t n) {
  if (n <= 0) return v;
  if (n >= 128) return {0, (v.hi | v.lo) != 0 ? 1u : 0u};
  U128 r;
  bool lost;
  if (n >= 64) {
    const int k = n - 64;
    lost = v.lo != 0 || (k > 0 && (v.hi << (64 - k)) != 0);
    r = {0, k == 0 ? v.hi : v.hi >> k};
  } else {
    lost = (v.lo << (64 - n)) != 0;
    r = {v.hi >> n, v.lo >> n | v.hi << (64 - n)};
  }
  if (lost) r.lo |= 1;
  return r;
}

// Modulo 2^128.
inline U128 add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

// Modulo 2^128.
inline U128 subtract(U128 a, U128 b) {
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// The full product, from 32-bit halves.
inline U128 multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & 0xffffffffu)};
}
