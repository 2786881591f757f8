// The hardware's own extended format, the x87's long double: the oracle that
// the program's Extended is checked against, bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "extended/extended.h"

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the tests compare with the x87's 80-bit long double: run them on x86");

inline Extended to_extended(long double v) {
  unsigned char bytes[sizeof v];
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t m = 0;
  for (int i = 7; i >= 0; --i) m = m << 8 | bytes[i];
  return Extended::from_bits(static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8), m);
}

inline long double to_long_double(Extended v) {
  unsigned char bytes[sizeof(long double)] = {};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(v.significand() >> (8 * i));
  bytes[8] = static_cast<unsigned char>(v.sign_exponent());
  bytes[9] = static_cast<unsigned char>(v.sign_exponent() >> 8);
  long double r;
  std::memcpy(&r, bytes, sizeof r);
  return r;
}

inline bool same_bits(Extended a, Extended b) {
  return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand();
}

// One of + - * / on the hardware. The operands reach the x87 through
// volatile copies, so that the compiler folds nothing.
inline long double x87(char op, long double a, long double b) {
  volatile long double x = a, y = b;
  switch (op) {
    case '+':
      return x + y;
    case '-':
      return x - y;
    case '*':
      return x * y;
    default:
      return x / y;
  }
}

// The same operation in the program's type.
inline Extended extended(char op, Extended a, Extended b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

// 32 bits read as a two's-complement number.
inline std::int32_t int32_from_bits(std::uint32_t bits) {
  const std::int64_t v = bits;
  return static_cast<std::int32_t>(bits <= 0x7fffffffu ? v : v - (std::int64_t{1} << 32));
}

// Truncation keeping the low 32 bits, on the hardware: fmodl is exact.
inline std::int32_t x87_count(long double v) {
  if (!std::isfinite(v)) return 0;
  long double low = std::fmod(std::trunc(v), 4294967296.0L);
  if (low < 0) low += 4294967296.0L;
  return int32_from_bits(static_cast<std::uint32_t>(low));
}

inline std::string x87_fixed6(long double v) {
  const int n = std::snprintf(nullptr, 0, "%.6Lf", v);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(&text[0], text.size(), "%.6Lf", v);
  text.resize(static_cast<std::size_t>(n));
  return text;
}
