// What kind of picture a file is, by its first bytes. A signature decides
// before the bits-per-pixel field that the game's BMP is known by, which any
// file may hold by chance; the readers ask in that order.
#pragma once

#include <cstddef>
#include <cstdint>

// The first bytes of a file, which tell its kind and hold the whole
// information header of a BMP.
constexpr std::size_t head_bytes = 54;

// The extensions that name the pictures ZAQ reads, in lower case, the game's
// own first: a name typed without one is tried with it before all else.
constexpr const char* picture_extensions[] = {"bmp", "png"};

// `head` holds the first `got` bytes of the file.
bool is_png(const unsigned char* head, std::size_t got);
bool is_gif(const unsigned char* head, std::size_t got);
bool is_jpeg(const unsigned char* head, std::size_t got);
// Read as the game stores it: no other picture's signature, and a
// bits-per-pixel field (bytes 28 and 29) of 8.
bool is_bmp8(const unsigned char* head, std::size_t got);
// "BM": a BMP of another depth, or one too short for the 8-bit reader.
bool is_bmp(const unsigned char* head, std::size_t got);

// Where a BMP's headers, its colour masks and its palette end, given its
// first `got` bytes (the 30 of its header at least): its pixels cannot start
// before. A palette is counted as the header gives it, or, for 8 bits and
// fewer, as large as the depth allows, and never larger.
std::int64_t bmp_headers_end(const unsigned char* head, std::size_t got);

// The size in pixels that the header of a PNG or a BMP gives; false when
// the first bytes hold no such header.
bool header_size(const unsigned char* head, std::size_t got, std::int64_t& width,
                 std::int64_t& height);
