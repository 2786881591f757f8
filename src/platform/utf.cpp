// UTF-8 and UTF-16 by the rules of RFC 3629 and the Unicode standard.
#include "platform/utf.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr char32_t replacement = 0xfffd;

// Decodes the sequence at bytes[i] into c and moves i past it. A malformed
// one gives U+FFFD and false, and i moves past its longest well-formed
// start, at least one byte.
bool decode(const std::string& bytes, std::size_t& i, char32_t& c) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i++);
  c = lead;
  if (lead < 0x80) return true;
  int more;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (lead >= 0xc2 && lead <= 0xdf) {
    more = 1, c = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    more = 2, c = lead & 0x0fu;
    if (lead == 0xe0) low = 0xa0;   // overlong below U+0800
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    more = 3, c = lead & 0x07u;
    if (lead == 0xf0) low = 0x90;   // overlong below U+10000
    if (lead == 0xf4) high = 0x8f;  // beyond U+10FFFF
  } else {
    c = replacement;
    return false;
  }
  for (int k = 0; k < more; ++k, low = 0x80, high = 0xbf) {
    if (i >= bytes.size() || at(i) < low || at(i) > high) {
      c = replacement;
      return false;
    }
    c = c << 6 | (at(i++) & 0x3fu);
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xc0 | c >> 6);
    out += byte(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += byte(0xe0 | c >> 12);
    out += byte(0x80 | (c >> 6 & 0x3f));
    out += byte(0x80 | (c & 0x3f));
  } else {
    out += byte(0xf0 | c >> 18);
    out += byte(0x80 | (c >> 12 & 0x3f));
    out += byte(0x80 | (c >> 6 & 0x3f));
    out += byte(0x80 | (c & 0x3f));
  }
}

}  // namespace

bool is_utf8(const std::string& bytes) {
  char32_t c;
  for (std::size_t i = 0; i < bytes.size();) {
    if (!decode(bytes, i, c)) return false;
  }
  return true;
}

std::u16string utf16_from_utf8(const std::string& bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  char32_t c;
  for (std::size_t i = 0; i < bytes.size();) {
    decode(bytes, i, c);
    if (c < 0x10000) {
      units += static_cast<char16_t>(c);
    } else {
      units += static_cast<char16_t>(0xd800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xdc00 + ((c - 0x10000) & 0x3ff));
    }
  }
  return units;
}

std::string utf8_from_utf16(const std::u16string& units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
        units[i + 1] <= 0xdfff) {
      c = 0x10000 + ((c - 0xd800) << 10) + (units[++i] - 0xdc00);
    } else if (c >= 0xd800 && c <= 0xdfff) {
      c = replacement;
    }
    append_utf8(bytes, c);
  }
  return bytes;
}
