#include "season/copies.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The word for a copy, as the file managers write it in a name, in ASCII
// lower case where it has one, and as it is written otherwise.
const char* const copy_words[] = {
    "copy",
    "kopie",
    "copie",
    "copia",
    "c\xc3\xb3pia",  // cópia
    "kopia",
    "kopya",
    "kopio",
    "kopi",
    "kopija",
    "k\xc3\xb3pia",                                                              // kópia
    "m\xc3\xa1solat",                                                            // másolat
    "\xd0\xba\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x8f",                                  // копия
    "\xd0\x9a\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x8f",                                  // Копия
    "\xd0\xba\xd0\xbe\xd0\xbf\xd1\x96\xd1\x8f",                                  // копія
    "\xd0\x9a\xd0\xbe\xd0\xbf\xd1\x96\xd1\x8f",                                  // Копія
    "\xd0\xba\xd0\xbe\xd0\xbf\xd0\xb8\xd0\xb5",                                  // копие
    "\xce\xb1\xce\xbd\xcf\x84\xce\xaf\xce\xb3\xcf\x81\xce\xb1\xcf\x86\xce\xbf",  // αντίγραφο
    "\xe5\x89\xaf\xe6\x9c\xac",                                                  // 副本
    "\xe3\x82\xb3\xe3\x83\x94\xe3\x83\xbc",                                      // コピー
    "\xeb\xb3\xb5\xec\x82\xac\xeb\xb3\xb8",                                      // 복사본
};

// Before the name it copies, as older Windows and its translations wrote.
const char* const copy_of[] = {"copy of ", "kopie von ", "copie de ", "copia de ", "copia di "};

std::string lower_ascii(std::string_view s) {
  std::string lower(s);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool starts_with(std::string_view s, std::string_view start) {
  return s.substr(0, start.size()) == start;
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The name with a number after it taken off: " 2", " (2)", "(2)".
std::string_view without_number(std::string_view s, bool* had) {
  std::size_t end = s.size();
  const bool bracket = end > 0 && s[end - 1] == ')';
  if (bracket) --end;
  std::size_t digits = end;
  while (digits > 0 && is_digit(s[digits - 1])) --digits;
  *had = false;
  if (digits == end) return s;
  std::size_t start = digits;
  if (bracket) {
    if (start == 0 || s[start - 1] != '(') return s;
    --start;
  } else if (start == 0 || s[start - 1] != ' ') {
    return s;
  }
  *had = true;
  while (start > 0 && s[start - 1] == ' ') --start;
  return s.substr(0, start);
}

// After the name: " - Copy", " copy", " (copy)", " (another copy)",
// " (3rd copy)", each word of copy_words.
bool ends_with_copy_word(std::string_view stem) {
  for (const std::string_view w : copy_words) {
    if (ends_with(stem, ")") && ends_with(stem.substr(0, stem.size() - 1), w) &&
        ends_with(stem.substr(0, stem.size() - 1 - w.size()), " ("))
      return stem.size() > w.size() + 3;
    if (!ends_with(stem, w)) continue;
    const std::string_view before = stem.substr(0, stem.size() - w.size());
    // Windows puts a hyphen or a dash between, the others a space.
    for (const std::string_view between : {" - ", " \xe2\x80\x93 ", " \xe2\x80\x94 ", " "})
      if (ends_with(before, between) && before.size() > between.size()) return true;
  }
  if (ends_with(stem, " copy)")) {
    const std::size_t open = stem.rfind(" (");
    return open != std::string_view::npos && open > 0;
  }
  return false;
}

}  // namespace

bool names_a_copy(const std::string& name) {
  std::string_view last = name;
  last.remove_prefix(name.find_last_of("/\\") + 1);
  const std::size_t dot = last.rfind('.');
  if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
  // Every mark of a copy has a space in it, or a closing bracket at the end.
  if (last.find(' ') == std::string_view::npos && !ends_with(last, ")")) return false;
  const std::string lower = lower_ascii(last);
  const std::string_view stem = lower;
  for (const std::string_view b : copy_of) {
    if (starts_with(stem, b) && stem.size() > b.size()) return true;
    // "Copy (2) of game5"
    const std::string_view word = b.substr(0, b.find(' '));
    const std::string_view rest = b.substr(b.find(' '));  // " of "
    if (starts_with(stem, word) && starts_with(stem.substr(word.size()), " (")) {
      std::size_t at = word.size() + 2;
      while (at < stem.size() && is_digit(stem[at])) ++at;
      const std::string_view after = stem.substr(at);
      if (at > word.size() + 2 && starts_with(after, ")") && starts_with(after.substr(1), rest))
        return true;
    }
  }
  bool numbered = false;
  const std::string_view unnumbered = without_number(stem, &numbered);
  if (ends_with_copy_word(unnumbered)) return true;
  // "game5 (1)", as browsers and the file managers number a second file of
  // one name: only in brackets, as a number alone may be the name's own.
  return numbered && stem.back() == ')' && !unnumbered.empty();
}
