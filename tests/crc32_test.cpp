// The check sums against zlib's: every length around the eight-byte steps,
// pieces of any size, and a sum joined from two parts without their bytes.
#include "bytes/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace {

std::string noise(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  return s;
}

const unsigned char* bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

std::uint32_t zlib_sum(const std::string& s) {
  return static_cast<std::uint32_t>(::crc32(0, bytes(s), static_cast<uInt>(s.size())));
}

TEST(Crc32, IsZlibsOverEveryLengthAndPiece) {
  const std::string data = noise(300);
  for (std::size_t n = 0; n <= data.size(); ++n) {
    const std::string part = data.substr(0, n);
    EXPECT_EQ(crc32(0, bytes(part), n), zlib_sum(part)) << n;
    const std::size_t cut = n / 3;
    EXPECT_EQ(crc32(crc32(0, bytes(part), cut), bytes(part) + cut, n - cut), zlib_sum(part)) << n;
  }
}

TEST(Crc32, JoinsTwoPartsByTheSecondsLength) {
  const std::string data = noise(70000);
  for (const std::size_t cut : {0, 1, 7, 8, 1000, 65536, 69999, 70000}) {
    const std::string a = data.substr(0, cut), b = data.substr(cut);
    const std::uint32_t joined =
        crc32_combine(crc32(0, bytes(a), a.size()), crc32(0, bytes(b), b.size()), b.size());
    EXPECT_EQ(joined, zlib_sum(data)) << cut;
  }
  // Lengths far past any buffer, as zlib joins them.
  for (const std::uint64_t length : {std::uint64_t{1} << 32, (std::uint64_t{1} << 32) - 3}) {
    EXPECT_EQ(crc32_combine(0x12345678u, 0x9abcdef0u, length),
              static_cast<std::uint32_t>(
                  crc32_combine64(0x12345678u, 0x9abcdef0u, static_cast<z_off64_t>(length))));
  }
}

}  // namespace
