// The CRC-32 that PNG's chunks and zip's entries carry (ISO 3309, the
// polynomial 0xEDB88320), computed over pieces as they come.
#pragma once

#include <cstddef>
#include <cstdint>

// The sum of the bytes that `crc` was the sum of, then of these n: start
// from 0, and crc32(crc32(0, a), b) is the sum of a followed by b.
std::uint32_t crc32(std::uint32_t crc, const unsigned char* bytes, std::size_t n);

// The sum of a followed by b from the sums of a and of b, and b's length,
// without the bytes: the sum of a part written before it is known.
std::uint32_t crc32_combine(std::uint32_t a, std::uint32_t b, std::uint64_t b_length);
