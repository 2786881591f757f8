// Decimal text to the extended format and back, exactly: a decimal number
// and a binary value are compared as big integers, so that every rounding is
// decided on exact values, never on approximations.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extended/extended.h"
#include "extended/rounding.h"
#include "extended/wide.h"

namespace {

// ---- Big natural numbers ---------------------------------------------------

// An unsigned integer of any size, in 32-bit limbs from the lowest up, with
// no zero limb at the top.
class Natural {
 public:
  explicit Natural(std::uint64_t v = 0) {
    for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
  }

  bool is_zero() const { return limbs_.empty(); }
  bool is_odd() const { return !limbs_.empty() && (limbs_[0] & 1); }

  std::size_t bit_length() const {
    if (limbs_.empty()) return 0;
    return 32 * (limbs_.size() - 1) + (64 - leading_zeros(std::uint64_t{limbs_.back()}));
  }

  // this = this * factor + addend
  void multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t v = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
  }

  // this = this * 5^k
  void multiply_by_power_of_5(std::int64_t k) {
    for (; k >= 13; k -= 13) multiply_add(1220703125u, 0);  // 5^13, the largest in 32 bits
    for (; k > 0; --k) multiply_add(5, 0);
  }

  // Divides by divisor and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t v = rest << 32 | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(v / divisor);
      rest = v % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(rest);
  }

  void shift_left(std::size_t n) {
    if (limbs_.empty() || n == 0) return;
    const std::size_t whole = n / 32, part = n % 32;
    limbs_.insert(limbs_.begin(), whole, 0);
    if (part) {
      std::uint32_t carry = 0;
      for (std::size_t i = whole; i < limbs_.size(); ++i) {
        const std::uint32_t v = limbs_[i];
        limbs_[i] = v << part | carry;
        carry = v >> (32 - part);
      }
      if (carry) limbs_.push_back(carry);
    }
  }

  // Shifts right by n bits; `half` is the highest bit shifted out and
  // `below` whether any bit under it was set.
  void shift_right(std::size_t n, bool& half, bool& below) {
    half = n > 0 && bit(n - 1);
    below = false;
    if (n > 1) {
      const std::size_t m = n - 1;  // bits [0, m)
      for (std::size_t i = 0; i < m / 32 && i < limbs_.size() && !below; ++i)
        below = limbs_[i] != 0;
      if (!below && m % 32 && m / 32 < limbs_.size())
        below = (limbs_[m / 32] & ((1u << (m % 32)) - 1)) != 0;
    }
    const std::size_t whole = n / 32, part = n % 32;
    if (whole >= limbs_.size()) {
      limbs_.clear();
      return;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
    if (part) {
      for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
        limbs_[i] = limbs_[i] >> part | next << (32 - part);
      }
    }
    trim();
  }

  int compare(const Natural& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // this -= other, which is not larger.
  void subtract(const Natural& other) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t take =
          std::uint64_t{i < other.limbs_.size() ? other.limbs_[i] : 0u} + borrow;
      borrow = limbs_[i] < take ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(limbs_[i] - take);
    }
    trim();
  }

  // The number's top 128 bits, the lowest of them set when any bit below
  // them was: the number is about that times 2^shift.
  U128 top(std::size_t& shift) const {
    const std::size_t length = bit_length();
    shift = length > 128 ? length - 128 : 0;
    Natural t = *this;
    bool half, below;
    t.shift_right(shift, half, below);
    const auto limb = [&](std::size_t i) {
      return std::uint64_t{i < t.limbs_.size() ? t.limbs_[i] : 0u};
    };
    U128 v{limb(3) << 32 | limb(2), limb(1) << 32 | limb(0)};
    if (half || below) v.lo |= 1;
    return v;
  }

  // Decimal digits, without leading zeros; "0" for zero.
  std::string decimal() const {
    Natural t = *this;
    std::string digits;
    while (!t.is_zero()) {
      std::uint32_t chunk = t.divide(1000000000u);
      for (int i = 0; i < 9; ++i, chunk /= 10) digits += static_cast<char>('0' + chunk % 10);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits.empty()) digits = "0";
    return std::string(digits.rbegin(), digits.rend());
  }

 private:
  bool bit(std::size_t i) const {
    return i / 32 < limbs_.size() && ((limbs_[i / 32] >> (i % 32)) & 1);
  }
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// ---- Decimal text to binary ------------------------------------------------

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A halfway point between neighbouring extended values has at most about
// 11500 significant decimal digits, so the digits after the first 12000
// matter only as to whether any of them is not 0.
constexpr std::size_t kept_digits = 12000;

// Beyond these powers of ten the value is an infinity or a zero however its
// digits go on: the largest extended value is about 1.19e4932, and half the
// smallest subnormal about 1.82e-4951.
constexpr std::int64_t infinite_from = 4934, zero_below = -4952;

constexpr std::int64_t exponent_cap = 1000000000;  // far past both bounds

struct Decimal {
  bool negative = false;
  std::string digits;      // significant, without leading or trailing zeros
  std::int64_t point = 0;  // the value is 0.digits * 10^point
};

bool parse(const std::string& text, Decimal& d) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  bool any_digit = false, seen_point = false, dropped_non_zero = false;
  for (; i < text.size() && (is_digit(text[i]) || (text[i] == '.' && !seen_point)); ++i) {
    if (text[i] == '.') {
      seen_point = true;
      continue;
    }
    any_digit = true;
    if (d.digits.empty() && text[i] == '0') {
      if (seen_point) --d.point;  // 0.0123 is 0.123 * 10^-1
      continue;
    }
    if (!seen_point) ++d.point;
    if (d.digits.size() < kept_digits)
      d.digits += text[i];
    else if (text[i] != '0')
      dropped_non_zero = true;
  }
  if (!any_digit) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    if (i == text.size()) return false;
    std::int64_t exponent = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > exponent_cap) exponent = exponent_cap;
    }
    d.point += negative_exponent ? -exponent : exponent;
  }
  if (i != text.size()) return false;
  if (dropped_non_zero) {
    d.digits += '1';  // one more digit, below all that were kept, stands for the rest
  } else {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  }
  return true;
}

Natural digits_value(const std::string& digits) {
  Natural n;
  std::size_t i = 0;
  for (; i + 9 <= digits.size(); i += 9) {
    std::uint32_t chunk = 0;
    for (std::size_t k = i; k < i + 9; ++k)
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[k] - '0');
    n.multiply_add(1000000000u, chunk);
  }
  for (; i < digits.size(); ++i) n.multiply_add(10, static_cast<std::uint32_t>(digits[i] - '0'));
  return n;
}

Extended nearest(const Decimal& d) {
  if (d.digits.empty() || d.point < zero_below) {
    return Extended::from_bits(d.negative ? 0x8000 : 0, 0);
  }
  if (d.point > infinite_from) {
    return Extended::from_bits(d.negative ? 0xffff : 0x7fff, std::uint64_t{1} << 63);
  }
  // The value is n * 10^scale.
  const std::int64_t scale = d.point - static_cast<std::int64_t>(d.digits.size());
  // Up to 19 digits and 10^27 both are exact in the format, so one product
  // or quotient of them, rounded once, is the nearest value: no big numbers
  // are needed for the texts config.txt holds.
  if (d.digits.size() <= 19 && scale >= -27 && scale <= 27) {
    std::uint64_t digits = 0, five = 1;
    for (const char c : d.digits) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    const std::int32_t k = static_cast<std::int32_t>(scale < 0 ? -scale : scale);
    for (std::int32_t i = 0; i < k; ++i) five *= 5;
    const Extended a = round_pack(false, 63, {digits, 0});
    const Extended power = round_pack(false, 63 + k, {five, 0});  // 5^k * 2^k
    const Extended v = scale < 0 ? a / power : a * power;
    return d.negative ? Extended(0) - v : v;
  }
  Natural n = digits_value(d.digits);
  if (scale >= 0) {
    n.multiply_by_power_of_5(scale);  // and 2^scale in the exponent
    std::size_t shift = 0;
    const U128 bits = n.top(shift);
    return round_pack(d.negative,
                      static_cast<std::int32_t>(127 + scale) + static_cast<std::int32_t>(shift),
                      bits);
  }
  // n / 10^k is n / 5^k * 2^-k: the quotient of n * 2^s by 5^k, to 66 or 67
  // bits, and whether anything remains.
  const std::int64_t k = -scale;
  Natural divisor(1);
  divisor.multiply_by_power_of_5(k);
  const std::int64_t s = static_cast<std::int64_t>(divisor.bit_length()) -
                         static_cast<std::int64_t>(n.bit_length()) + 66;
  if (s >= 0)
    n.shift_left(static_cast<std::size_t>(s));
  else
    divisor.shift_left(static_cast<std::size_t>(-s));
  divisor.shift_left(66);
  U128 q{0, 0};
  for (int j = 66; j >= 0; --j) {
    if (n.compare(divisor) >= 0) {
      n.subtract(divisor);
      if (j >= 64)
        q.hi |= std::uint64_t{1} << (j - 64);
      else
        q.lo |= std::uint64_t{1} << j;
    }
    bool half, below;
    divisor.shift_right(1, half, below);  // exact: it was shifted up by 66
  }
  if (!n.is_zero()) q.lo |= 1;  // below the rounding place, whatever the exponent
  return round_pack(d.negative, static_cast<std::int32_t>(127 - s - k), q);
}

}  // namespace

bool from_decimal(const std::string& text, Extended& v) {
  Decimal d;
  if (!parse(text, d)) return false;
  v = nearest(d);
  return true;
}

// ---- Binary to six decimals ------------------------------------------------

std::string fixed6(Extended v) {
  const std::string sign = v.negative() ? "-" : "";
  if (v.is_nan()) return sign + "nan";
  if (!v.is_finite()) return sign + "inf";
  // |v| = significand * 2^lowest; a subnormal's scale is the smallest normal's.
  const std::int32_t biased = v.biased_exponent() == 0 ? 1 : v.biased_exponent();
  const std::int32_t lowest = biased - 16383 - 63;
  Natural n(v.significand());
  n.multiply_add(1000000, 0);
  if (lowest >= 0) {
    n.shift_left(static_cast<std::size_t>(lowest));
  } else {
    bool half, below;
    n.shift_right(static_cast<std::size_t>(-lowest), half, below);
    if (half && (below || n.is_odd())) n.multiply_add(1, 1);
  }
  std::string digits = n.decimal();
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  digits.insert(digits.size() - 6, ".");
  return sign + digits;
}

// ---- Binary to the shortest decimal ------------------------------------------

namespace {

// digits rounded to n of them, ties to even, the exact value being digits
// and nothing after: false when they round up to a power of ten, which
// leaves "1" and n - 1 zeros.
bool round_digits(std::string& digits, std::size_t n) {
  if (n >= digits.size()) return true;
  const char next = digits[n];
  const bool more = digits.find_first_not_of('0', n + 1) != std::string::npos;
  bool up = next > '5' || (next == '5' && (more || (digits[n - 1] - '0') % 2 == 1));
  digits.resize(n);
  for (std::size_t i = n; up && i-- > 0;) {
    up = digits[i] == '9';
    digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
  }
  if (up) digits = "1" + std::string(n - 1, '0');
  return !up;
}

// digits[0].digits[1...] * 10^exponent, without an exponent where the
// number has few zeros to write.
std::string decimal_text(std::string digits, std::int64_t exponent) {
  digits.erase(std::max<std::size_t>(digits.find_last_not_of('0') + 1, 1));
  const auto size = static_cast<std::int64_t>(digits.size());
  if (exponent < -6 || exponent > 20) {
    const std::string fraction = size > 1 ? "." + digits.substr(1) : "";
    return digits.substr(0, 1) + fraction + "e" + std::to_string(exponent);
  }
  if (exponent < 0)
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (size <= exponent + 1)
    return digits + std::string(static_cast<std::size_t>(exponent + 1 - size), '0');
  return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(exponent + 1));
}

}  // namespace

std::string shortest_decimal(Extended v) {
  const std::string sign = v.negative() ? "-" : "";
  if (v.is_nan()) return sign + "nan";
  if (!v.is_finite()) return sign + "inf";
  if (v.significand() == 0) return sign + "0";
  // |v| = significand * 2^lowest, exactly all_digits * 10^lowest when lowest < 0.
  const std::int32_t biased = v.biased_exponent() == 0 ? 1 : v.biased_exponent();
  const std::int32_t lowest = biased - 16383 - 63;
  Natural n(v.significand());
  if (lowest >= 0)
    n.shift_left(static_cast<std::size_t>(lowest));
  else
    n.multiply_by_power_of_5(-lowest);
  const std::string all_digits = n.decimal();
  // The exponent of the first digit.
  const std::int64_t first =
      static_cast<std::int64_t>(all_digits.size()) - 1 + (lowest < 0 ? lowest : 0);
  for (std::size_t count = 1;; ++count) {
    std::string digits = all_digits;
    const std::int64_t exponent = round_digits(digits, count) ? first : first + 1;
    const std::string text = sign + decimal_text(digits, exponent);
    Extended back;
    from_decimal(text, back);
    if (count >= all_digits.size() ||
        (back.sign_exponent() == v.sign_exponent() && back.significand() == v.significand()))
      return text;
  }
}
