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

namespace {

bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf && c != 0x303f) ||
         (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xff60) ||
         (c >= 0xffe0 && c <= 0xffe6) || (c >= 0x1f300 && c <= 0x1f64f) ||
         (c >= 0x1f900 && c <= 0x1f9ff) || (c >= 0x20000 && c <= 0x3fffd);
}

bool is_combining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036f) || (c >= 0x200b && c <= 0x200f) || c == 0xfeff;
}

}  // namespace

namespace {

// Characters that change what a terminal shows around them: the C1
// controls; the embeddings, overrides and isolates that turn text round,
// so that a name could show as another; and the line and paragraph
// separators.
bool escaped(char32_t c) {
  return (c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string printable(const std::string& text) {
  std::string out;
  const char* const hex = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    char32_t c;
    const bool whole = decode(text, i, c);
    if (whole && escaped(c)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += hex[c >> shift & 0xf];
      continue;
    }
    for (std::size_t k = start; k < i; ++k) {
      // A byte that is not UTF-8 is shown as it is, as a Latin-1 name's
      // letters are, unless an 8-bit terminal takes it for a control.
      const unsigned char b = static_cast<unsigned char>(text[k]);
      if (b >= 0x20 && b != 0x7f && !(b >= 0x80 && b <= 0x9f && !whole)) {
        out += static_cast<char>(b);
        continue;
      }
      const char* const short_form = b == '\r'   ? "\\r"
                                     : b == '\n' ? "\\n"
                                     : b == '\t' ? "\\t"
                                                 : nullptr;
      if (short_form) {
        out += short_form;
        continue;
      }
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 0xf];
    }
  }
  return out;
}

std::size_t text_width(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    char32_t c;
    if (!decode(text, i, c)) {
      width += i - start;
    } else if (!is_combining(c)) {
      width += is_wide(c) ? 2 : 1;
    }
  }
  return width;
}
