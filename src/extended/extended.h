// The x87 80-bit extended format in software: the players' results are those
// of x87 arithmetic, bit for bit, on every platform and with every compiler.
// Only what the valuation, the report and config.txt need is here.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class Extended {
 public:
  constexpr Extended() = default;     // +0
  explicit Extended(std::int32_t v);  // exact
  // A real never becomes an Extended by way of an integer.
  template <typename T, typename = std::enable_if_t<std::is_floating_point<T>::value>>
  Extended(T) = delete;

  // The encoding as the x87 stores it: the sign in the top bit of
  // sign_exponent, the biased exponent below it, and the significand with its
  // explicit integer bit, which is set exactly when the exponent is not 0.
  static constexpr Extended from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    Extended e;
    e.se_ = sign_exponent;
    e.m_ = significand;
    return e;
  }
  constexpr std::uint16_t sign_exponent() const { return se_; }
  constexpr std::uint64_t significand() const { return m_; }

  constexpr bool negative() const { return (se_ & 0x8000u) != 0; }
  constexpr int biased_exponent() const { return se_ & 0x7fff; }
  constexpr bool is_nan() const { return biased_exponent() == 0x7fff && (m_ << 1) != 0; }
  constexpr bool is_finite() const { return biased_exponent() != 0x7fff; }

 private:
  std::uint64_t m_ = 0;
  std::uint16_t se_ = 0;
};

// Rounded to nearest, ties to even, at 64-bit precision over the whole
// exponent range, with subnormals, signed zeros, infinities and NaNs as the
// x87 gives them when its exceptions are masked.
Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);

// IEEE comparison: a NaN is unordered, and -0 equals +0.
bool operator==(Extended a, Extended b);
bool operator<(Extended a, Extended b);
inline bool operator!=(Extended a, Extended b) {
  return !(a == b);
}
inline bool operator>(Extended a, Extended b) {
  return b < a;
}

inline Extended magnitude(Extended v) {
  return Extended::from_bits(static_cast<std::uint16_t>(v.sign_exponent() & 0x7fffu),
                             v.significand());
}

// Truncates toward zero and keeps the low 32 bits of the integer, as a
// 32-bit two's-complement number; 0 for an infinity or a NaN.
std::int32_t truncate_low32(Extended v);

// A decimal number: an optional sign, digits with at most one point among
// them (one digit at least), then optionally "e" or "E", an optional sign and
// digits. Rounded to nearest, ties to even, as strtold rounds it: beyond the
// largest value it is an infinity, below the smallest subnormal a zero of its
// sign. False, with v untouched, for text of any other form.
bool from_decimal(const std::string& text, Extended& v);

// The value with six decimals, as printf("%.6Lf") writes it: rounded to
// nearest, ties to even, on the exact binary value; "-" for any negative
// value, -0 included; "inf" and "nan" with their signs.
std::string fixed6(Extended v);

// The shortest decimal that from_decimal reads back as v, rounded to nearest
// with ties to even among those of its length: "0.1", "2", "1.5e-300" (an
// exponent only below 1e-6 and from 1e21 on); signs, infinities and NaNs as
// fixed6 writes them.
std::string shortest_decimal(Extended v);
