// Telling a file's kind by its first bytes.
#include "picture/kind.h"

#include <algorithm>
#include <cstring>

#include "bytes/bytes.h"
#include "picture/reading.h"

namespace {

// Matches a file's first bytes against signatures, checking `got` before any byte is read; the
// 8-bit BMP test rests on one field, so it yields to the other signatures, and header_size uses
// these tests to choose where the size stands.
const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool starts_with(const unsigned char* head, std::size_t got, const char* text) {
  // strlen sets the length, so a signature passed here must hold no zero byte.
  const std::size_t n = std::strlen(text);
  return got >= n && std::memcmp(head, text, n) == 0;
}

}  // namespace

bool is_png(const unsigned char* head, std::size_t got) {
  return got >= sizeof png_signature && std::memcmp(head, png_signature, sizeof png_signature) == 0;
}

bool is_gif(const unsigned char* head, std::size_t got) {
  return starts_with(head, got, "GIF87a") || starts_with(head, got, "GIF89a");
}

bool is_jpeg(const unsigned char* head, std::size_t got) {
  return starts_with(head, got, "\xff\xd8\xff");
}

bool is_bmp8(const unsigned char* head, std::size_t got) {
  return got >= 30 && le16(head + 28) == 8 && !is_png(head, got) && !is_gif(head, got) &&
         !is_jpeg(head, got);
}

bool is_bmp(const unsigned char* head, std::size_t got) {
  return starts_with(head, got, "BM");
}

std::int64_t bmp_headers_end(const unsigned char* head, std::size_t got) {
  const std::uint32_t info = le32(head + 14);  // the information header's size
  const unsigned bpp = le16(head + 28);
  const std::uint32_t compression = info >= 40 && got >= 34 ? le32(head + 30) : 0;
  const std::uint32_t used = info >= 40 && got >= 50 ? le32(head + 46) : 0;
  // The masks of a 40-byte header's bit fields stand after it; a longer
  // header holds them.
  const std::int64_t masks = info == 40 && compression == 3   ? 12
                             : info == 40 && compression == 6 ? 16
                                                              : 0;
  const std::int64_t most = bpp <= 8 ? std::int64_t{1} << bpp : 256;
  std::int64_t colours = used ? std::min<std::int64_t>(used, most) : bpp <= 8 ? most : 0;
  const std::int64_t entry = info == 12 ? 3 : 4;  // the oldest header's palette has no fourth byte
  return 14 + std::int64_t{info} + masks + colours * entry;
}

bool header_size(const unsigned char* head, std::size_t got, std::int64_t& width,
                 std::int64_t& height) {
  if (is_png(head, got)) {
    // Eight bytes suffice for is_png, but the height ends at byte 23.
    if (got < 24) return false;
    width = be32(head + 16);  // of the header chunk, which comes first
    height = be32(head + 20);
    return true;
  }
  if (!is_bmp8(head, got) && !(is_bmp(head, got) && got >= 30)) return false;
  width = le32(head + 18);
  // Widened to 64 bits before negation, so even -2147483648 becomes 2147483648 without overflow.
  const std::int64_t h = to_int32(le32(head + 22));
  height = h < 0 ? -h : h;  // negative when stored top down
  return true;
}
