// Arithmetic of the extended format. Each operation deals with NaNs,
// infinities and zeros first; the finite work ends in the one rounding step,
// round_pack, which holds rounding, overflow and subnormals for them all.
#include "extended/extended.h"

#include "extended/rounding.h"
#include "extended/wide.h"

namespace {

constexpr int bias = 16383;
constexpr int max_biased = 0x7fff;  // infinities and NaNs
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;

constexpr Extended signed_zero(bool negative) {
  return Extended::from_bits(negative ? 0x8000 : 0, 0);
}
constexpr Extended infinity(bool negative) {
  return Extended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | max_biased),
                             integer_bit);
}
// What the x87 gives for an invalid operation on numbers: the "real indefinite".
constexpr Extended indefinite = Extended::from_bits(0xffff, integer_bit | quiet_bit);

bool is_zero(Extended v) {
  return v.biased_exponent() == 0 && v.significand() == 0;
}
bool is_infinity(Extended v) {
  return v.biased_exponent() == max_biased && v.significand() == integer_bit;
}
Extended negated(Extended v) {
  return Extended::from_bits(static_cast<std::uint16_t>(v.sign_exponent() ^ 0x8000u),
                             v.significand());
}

// The x87's choice among NaN operands: a quiet one over a signalling one,
// then the larger significand, then the positive sign; the result is quiet.
Extended nan_result(Extended a, Extended b) {
  Extended pick = a;
  if (!a.is_nan()) {
    pick = b;
  } else if (b.is_nan()) {
    const bool a_quiet = (a.significand() & quiet_bit) != 0;
    const bool b_quiet = (b.significand() & quiet_bit) != 0;
    if (a_quiet != b_quiet)
      pick = a_quiet ? a : b;
    else if (a.significand() != b.significand())
      pick = a.significand() > b.significand() ? a : b;
    else
      pick = a.negative() ? b : a;
  }
  return Extended::from_bits(pick.sign_exponent(), pick.significand() | quiet_bit);
}

// A finite number as sign, exponent and significand: |v| = significand *
// 2^(exponent - 63). A subnormal keeps its leading zeros unless normalized.
struct Unpacked {
  bool negative;
  std::int32_t exponent;
  std::uint64_t significand;
};

Unpacked unpack(Extended v, bool normalize) {
  Unpacked u{v.negative(), v.biased_exponent() - bias, v.significand()};
  if (v.biased_exponent() == 0) {
    u.exponent = 1 - bias;
    if (normalize) {
      const int shift = leading_zeros(u.significand);
      u.significand <<= shift;
      u.exponent -= shift;
    }
  }
  return u;
}

// Sum of two finite non-zero numbers; the larger magnitude goes first.
Extended add_finite(Extended a, Extended b) {
  Unpacked x = unpack(a, false), y = unpack(b, false);
  if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
    const Unpacked t = x;
    x = y;
    y = t;
  }
  const U128 big{x.significand, 0};
  const U128 small = shift_right_jam({y.significand, 0}, x.exponent - y.exponent);
  if (x.negative == y.negative) {
    const U128 sum = add(big, small);
    if (sum.hi < big.hi) {  // carried out of the top bit
      const U128 halved = shift_right_jam(sum, 1);
      return round_pack(x.negative, x.exponent + 1, {halved.hi | integer_bit, halved.lo});
    }
    return round_pack(x.negative, x.exponent, sum);
  }
  // Equal magnitudes cancel to +0, as rounding to nearest gives it.
  const U128 difference = subtract(big, small);
  return round_pack(difference.hi == 0 && difference.lo == 0 ? false : x.negative, x.exponent,
                    difference);
}

}  // namespace

Extended round_pack(bool negative, std::int32_t exponent, U128 bits) {
  if (bits.hi == 0 && bits.lo == 0) return signed_zero(negative);
  const int shift = leading_zeros(bits);
  bits = shift_left(bits, shift);
  std::int32_t biased = exponent - shift + bias;
  if (biased >= max_biased) return infinity(negative);
  if (biased <= 0) {
    bits = shift_right_jam(bits, 1 - biased);
    biased = 0;
  }
  const bool round = (bits.lo & integer_bit) != 0;
  const bool sticky = (bits.lo & ~integer_bit) != 0;
  std::uint64_t m = bits.hi;
  if (round && (sticky || (m & 1))) {
    if (++m == 0) {
      m = integer_bit;
      if (++biased >= max_biased) return infinity(negative);
    } else if (biased == 0 && (m & integer_bit)) {
      biased = 1;  // a subnormal rounded up to the smallest normal
    }
  }
  return Extended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), m);
}

Extended::Extended(std::int32_t v) {
  if (v == 0) return;
  const bool negative = v < 0;
  const std::uint32_t size = negative ? 0u - static_cast<std::uint32_t>(v) : v;
  const int shift = leading_zeros(std::uint64_t{size});
  m_ = std::uint64_t{size} << shift;
  se_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (bias + 63 - shift));
}

Extended operator+(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return nan_result(a, b);
  if (is_infinity(a) || is_infinity(b)) {
    if (is_infinity(a) && is_infinity(b) && a.negative() != b.negative()) return indefinite;
    return is_infinity(a) ? a : b;
  }
  if (is_zero(a) && is_zero(b)) return signed_zero(a.negative() && b.negative());
  if (is_zero(a)) return b;
  if (is_zero(b)) return a;
  return add_finite(a, b);
}

// The NaN operand keeps its sign: only a number is negated.
Extended operator-(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return nan_result(a, b);
  return a + negated(b);
}

Extended operator*(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return nan_result(a, b);
  const bool negative = a.negative() != b.negative();
  if (is_infinity(a) || is_infinity(b)) {
    return is_zero(a) || is_zero(b) ? indefinite : infinity(negative);
  }
  if (is_zero(a) || is_zero(b)) return signed_zero(negative);
  const Unpacked x = unpack(a, true), y = unpack(b, true);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  return round_pack(negative, x.exponent + y.exponent + 1, multiply(x.significand, y.significand));
}

Extended operator/(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return nan_result(a, b);
  const bool negative = a.negative() != b.negative();
  if (is_infinity(a)) return is_infinity(b) ? indefinite : infinity(negative);
  if (is_infinity(b)) return signed_zero(negative);
  if (is_zero(b)) return is_zero(a) ? indefinite : infinity(negative);
  if (is_zero(a)) return signed_zero(negative);
  const Unpacked x = unpack(a, true), y = unpack(b, true);
  std::int32_t exponent = x.exponent - y.exponent;
  // Long division a bit at a time, 64 bits of quotient and one to round;
  // the remainder, twice as large at each step, carries into `over`.
  std::uint64_t r = x.significand, quotient = 0;
  bool over = false;
  if (r < y.significand) {  // the quotient is below 1: start a place lower
    over = (r & integer_bit) != 0;
    r <<= 1;
    --exponent;
  }
  bool round = false;
  for (int i = 0; i < 65; ++i) {
    const bool bit = over || r >= y.significand;
    if (bit) r -= y.significand;
    if (i < 64)
      quotient = quotient << 1 | (bit ? 1 : 0);
    else
      round = bit;
    over = (r & integer_bit) != 0;
    r <<= 1;
  }
  const bool sticky = over || r != 0;
  return round_pack(negative, exponent, {quotient, (round ? integer_bit : 0) | (sticky ? 1 : 0)});
}

bool operator==(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return false;
  if (is_zero(a) && is_zero(b)) return true;
  return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand();
}

// The encodings of magnitudes are ordered as the magnitudes are.
bool operator<(Extended a, Extended b) {
  if (a.is_nan() || b.is_nan()) return false;
  if (is_zero(a) && is_zero(b)) return false;
  if (a.negative() != b.negative()) return a.negative();
  const auto below = [](Extended x, Extended y) {
    return x.biased_exponent() != y.biased_exponent() ? x.biased_exponent() < y.biased_exponent()
                                                      : x.significand() < y.significand();
  };
  return a.negative() ? below(b, a) : below(a, b);
}

std::int32_t truncate_low32(Extended v) {
  if (!v.is_finite() || v.biased_exponent() == 0) return 0;         // subnormals are below 1
  const std::int32_t lowest_bit = v.biased_exponent() - bias - 63;  // weight of bit 0
  std::uint32_t low = 0;
  if (lowest_bit >= 32) {
    low = 0;
  } else if (lowest_bit >= 0) {
    low = static_cast<std::uint32_t>(v.significand() << lowest_bit);
  } else if (lowest_bit > -64) {
    low = static_cast<std::uint32_t>(v.significand() >> -lowest_bit);
  }
  // Read as two's complement: the low bits of the negated integer.
  const std::uint32_t bits = v.negative() ? 0u - low : low;
  return bits <= 0x7fffffffu ? static_cast<std::int32_t>(bits)
                             : static_cast<std::int32_t>(bits - 0x80000000u) - 0x7fffffff - 1;
}
