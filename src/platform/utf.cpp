// UTF-8 and UTF-16 by the rules of RFC 3629 and the Unicode standard.
#include "platform/utf.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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

// East Asian wide characters, and the emoji a terminal shows two columns
// wide.
bool is_wide(char32_t c) {
  struct Span {
    char32_t from, to;
  };
  static const Span wide[] = {
      {0x1100, 0x115f},   {0x231a, 0x231b},   {0x23e9, 0x23ec},   {0x23f0, 0x23f0},
      {0x23f3, 0x23f3},   {0x25fd, 0x25fe},   {0x2614, 0x2615},   {0x2648, 0x2653},
      {0x267f, 0x267f},   {0x2693, 0x2693},   {0x26a1, 0x26a1},   {0x26aa, 0x26ab},
      {0x26bd, 0x26be},   {0x26c4, 0x26c5},   {0x26ce, 0x26ce},   {0x26d4, 0x26d4},
      {0x26ea, 0x26ea},   {0x26f2, 0x26f3},   {0x26f5, 0x26f5},   {0x26fa, 0x26fa},
      {0x26fd, 0x26fd},   {0x2705, 0x2705},   {0x270a, 0x270b},   {0x2728, 0x2728},
      {0x274c, 0x274c},   {0x274e, 0x274e},   {0x2753, 0x2755},   {0x2757, 0x2757},
      {0x2795, 0x2797},   {0x27b0, 0x27b0},   {0x27bf, 0x27bf},   {0x2b1b, 0x2b1c},
      {0x2b50, 0x2b50},   {0x2b55, 0x2b55},   {0x2e80, 0x303e},   {0x3040, 0xa4cf},
      {0xac00, 0xd7a3},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f},   {0xff00, 0xff60},
      {0xffe0, 0xffe6},   {0x1f004, 0x1f004}, {0x1f0cf, 0x1f0cf}, {0x1f18e, 0x1f18e},
      {0x1f191, 0x1f19a}, {0x1f200, 0x1f2ff}, {0x1f300, 0x1f3fa}, {0x1f400, 0x1f64f},
      {0x1f680, 0x1f6ff}, {0x1f7e0, 0x1f7eb}, {0x1f900, 0x1f9ff}, {0x1fa70, 0x1faff},
      {0x20000, 0x3fffd},
  };
  for (const Span& s : wide)
    if (c >= s.from && c <= s.to) return true;
  return false;
}

// Marks that combine with the character before them, and characters that
// take no column: joiners, variation selectors, emoji skin tones.
bool is_combining(char32_t c) {
  struct Span {
    char32_t from, to;
  };
  static const Span none[] = {
      {0x0300, 0x036f}, {0x0483, 0x0489},   {0x0591, 0x05bd},   {0x05bf, 0x05bf}, {0x05c1, 0x05c2},
      {0x05c4, 0x05c5}, {0x05c7, 0x05c7},   {0x0610, 0x061a},   {0x061c, 0x061c}, {0x064b, 0x065f},
      {0x0670, 0x0670}, {0x06d6, 0x06dc},   {0x06df, 0x06e4},   {0x06e7, 0x06e8}, {0x06ea, 0x06ed},
      {0x0e31, 0x0e31}, {0x0e34, 0x0e3a},   {0x0e47, 0x0e4e},   {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff},
      {0x200b, 0x200f}, {0x2060, 0x2064},   {0x20d0, 0x20ff},   {0xfe00, 0xfe0f}, {0xfe20, 0xfe2f},
      {0xfeff, 0xfeff}, {0x1f3fb, 0x1f3ff}, {0xe0100, 0xe01ef},
  };
  for (const Span& s : none)
    if (c >= s.from && c <= s.to) return true;
  return false;
}

}  // namespace

namespace {

// Characters that change what a terminal shows around them: the C1
// controls; the marks, embeddings, overrides and isolates that turn text
// round, so that a name could show as another; and the line and paragraph
// separators.
bool escaped(char32_t c) {
  return (c >= 0x80 && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
         (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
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

std::string utf8_keeping_bytes(const std::string& text) {
  std::string out;
  const char* const hex = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    char32_t c;
    if (decode(text, i, c)) {
      out.append(text, start, i - start);
      continue;
    }
    for (std::size_t k = start; k < i; ++k) {
      const unsigned char b = static_cast<unsigned char>(text[k]);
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

std::string shortened(const std::string& text, std::size_t columns) {
  if (text_width(text) <= columns) return text;
  // Each character, and the columns it takes.
  std::vector<std::pair<std::string, std::size_t>> parts;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    char32_t c;
    const bool whole = decode(text, i, c);
    parts.emplace_back(text.substr(start, i - start), !whole            ? i - start
                                                      : is_combining(c) ? 0
                                                      : is_wide(c)      ? 2
                                                                        : 1);
  }
  const std::size_t room = columns > 0 ? columns - 1 : 0;  // "…" takes one
  std::size_t head = 0, tail = parts.size(), used = 0;
  while (head < tail && used + parts[head].second <= room / 2) used += parts[head++].second;
  while (tail > head && used + parts[tail - 1].second <= room) used += parts[--tail].second;
  std::string out;
  for (std::size_t k = 0; k < head; ++k) out += parts[k].first;
  out += "\xe2\x80\xa6";
  for (std::size_t k = tail; k < parts.size(); ++k) out += parts[k].first;
  return out;
}
