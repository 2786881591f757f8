// What kind of picture a file is, by its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// In the order they are tried: a signature decides before the field that
// the game's BMP is known by, which any file may hold by chance.
enum class Format {
  empty,
  png,  // the PNG signature, whatever follows
  gif,
  jpeg,
  bmp8,       // a bits-per-pixel field of 8: the game's own kind, read as it is stored
  short_bmp,  // "BM", shorter than the 30 bytes the 8-bit reader needs
  bmp,        // "BM" with another depth
  unknown,
};

// The first bytes of a file, which tell its kind and hold the whole
// information header of a BMP.
constexpr std::size_t head_bytes = 54;

// `head` holds the first `got` bytes of the file.
Format identify(const unsigned char* head, std::size_t got);

// The size in pixels that the header of a PNG or a BMP gives; false when
// the first bytes hold no such header.
bool header_size(const unsigned char* head, std::size_t got, std::int64_t& width,
                 std::int64_t& height);
