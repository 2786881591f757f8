// Compares the program's extended format with the x87 on arbitrary bytes:
// two operands in every operation, comparison and conversion, and a decimal
// text, which must be taken exactly when strtold takes all of it, and then
// read to the same bits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "x87.h"

namespace {

void require(bool sound) {
  if (!sound) std::abort();
}

// Ten bytes as an encoding the x87 produces: the integer bit set exactly
// when the exponent is not 0.
long double operand(const std::uint8_t* p) {
  std::uint64_t m = 0;
  for (int i = 7; i >= 0; --i) m = m << 8 | p[i];
  const std::uint16_t se = static_cast<std::uint16_t>(p[8] | p[9] << 8);
  const std::uint64_t integer_bit = std::uint64_t{1} << 63;
  m = (se & 0x7fff) == 0 ? m & ~integer_bit : m | integer_bit;
  return to_long_double(Extended::from_bits(se, m));
}

void check_numbers(long double a, long double b) {
  const Extended x = to_extended(a), y = to_extended(b);
  for (const char op : {'+', '-', '*', '/'}) {
    const long double want = x87(op, a, b);
    const Extended got = extended(op, x, y);
    require(same_bits(got, to_extended(want)));
    require(fixed6(got) == x87_fixed6(want));
    require(truncate_low32(got) == x87_count(want));
  }
  volatile long double va = a, vb = b;
  require((x == y) == (va == vb) && (x < y) == (va < vb) && (x > y) == (va > vb));
}

// Bytes as the characters numbers are made of, so that most texts come
// close to the grammar.
std::string number_text(const std::uint8_t* p, std::size_t n) {
  static const char alphabet[] = "0123456789000111.eE+-";
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += alphabet[p[i] % (sizeof alphabet - 1)];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  if (size >= 20) {
    check_numbers(operand(data), operand(data + 10));
    at = 20;
  }
  if (size >= 4) {
    const std::int32_t i =
        int32_from_bits(static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
                        static_cast<std::uint32_t>(data[3]) << 24);
    volatile std::int32_t copy = i;
    require(same_bits(Extended(i), to_extended(static_cast<long double>(copy))));
  }
  const std::string text = number_text(data + at, size - at);
  char* end = nullptr;
  const long double want = std::strtold(text.c_str(), &end);
  const bool whole = !text.empty() && end == text.c_str() + text.size();
  Extended got;
  require(from_decimal(text, got) == whole);
  if (whole) require(same_bits(got, to_extended(want)));
  return 0;
}
