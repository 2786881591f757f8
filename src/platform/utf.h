// Names in any language: the program keeps names as UTF-8 on Windows, whose
// file and console interfaces take UTF-16. On other systems names are bytes
// and pass through untouched.
#pragma once

#include <cstddef>
#include <string>

// The white space that ends a word, as the C locale knows it: space, tab,
// line feed, vertical tab, form feed and carriage return.
inline bool is_space(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// True when the bytes are well-formed UTF-8: no stray continuation bytes,
// overlong forms, surrogates or code points beyond U+10FFFF.
bool is_utf8(const std::string& bytes);

// Each malformed sequence becomes U+FFFD.
std::u16string utf16_from_utf8(const std::string& bytes);

// An unpaired surrogate becomes U+FFFD.
std::string utf8_from_utf16(const std::u16string& units);

// A name as text for a terminal: control characters written escaped (\r,
// \n and \t, the others as \x1b; \u0085 for those above ASCII, and \x9b for a byte that is not
// UTF-8 and that an 8-bit terminal takes for one), and so are the marks and controls that turn
// text round (\u200e, \u061c, \u202e) and the line and paragraph separators, never raw, so that no
// name can move the cursor, clear the screen, write over a line or show as another; everything
// else, backslashes included, as it is.
std::string printable(const std::string& text);

// The text as UTF-8 that keeps every name apart, for a file that must hold
// UTF-8: each byte that is not UTF-8 written as \xe8, as an escape of
// printable() is.
std::string utf8_keeping_bytes(const std::string& text);

// The columns a terminal gives the text: one for each character, two for
// the wide ones of East Asian scripts and for emoji, none for the marks that
// combine with the one before and for the characters that take no room;
// one for each byte that is not UTF-8.
std::size_t text_width(const std::string& text);

// The text in at most `columns` columns, its middle left out where it takes
// more, and "…" in its place: "shots of the las…game 12.bmp".
std::string shortened(const std::string& text, std::size_t columns);

#ifdef _WIN32
// wchar_t is a UTF-16 unit on Windows.
inline std::wstring wide(const std::string& utf8) {
  const std::u16string units = utf16_from_utf8(utf8);
  return std::wstring(units.begin(), units.end());
}
inline std::string narrow(const std::wstring& utf16) {
  return utf8_from_utf16(std::u16string(utf16.begin(), utf16.end()));
}
#endif
