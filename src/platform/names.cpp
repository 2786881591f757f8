// Explorer's order, after StrCmpLogicalW as far as ASCII goes: a run of
// digits is a number, and other characters compare with their case folded,
// byte by byte, which for UTF-8 is the order of the code points.
#include "platform/names.h"

#include <cstddef>

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

unsigned char folded(char c) {
  return static_cast<unsigned char>(ascii_lower(c));
}

// Negative, 0 or positive as the digits from a[i] and b[j] on are a smaller,
// equal or larger number; i and j move past them.
int compare_numbers(const std::string& a, std::size_t& i, const std::string& b, std::size_t& j) {
  while (i < a.size() && a[i] == '0' && i + 1 < a.size() && is_digit(a[i + 1])) ++i;
  while (j < b.size() && b[j] == '0' && j + 1 < b.size() && is_digit(b[j + 1])) ++j;
  const std::size_t a0 = i, b0 = j;
  while (i < a.size() && is_digit(a[i])) ++i;
  while (j < b.size() && is_digit(b[j])) ++j;
  if (i - a0 != j - b0) return i - a0 < j - b0 ? -1 : 1;  // more digits, larger
  return a.compare(a0, i - a0, b, b0, j - b0);
}

}  // namespace

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool has_extension(const std::string& name, const std::string& extension) {
  if (name.size() <= extension.size() || name[name.size() - extension.size() - 1] != '.')
    return false;
  const std::size_t from = name.size() - extension.size();
  for (std::size_t i = 0; i < extension.size(); ++i)
    if (ascii_lower(name[from + i]) != extension[i]) return false;
  return true;
}

bool before_in_explorer(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      const int order = compare_numbers(a, i, b, j);
      if (order != 0) return order < 0;
      continue;
    }
    if (folded(a[i]) != folded(b[j])) return folded(a[i]) < folded(b[j]);
    ++i, ++j;
  }
  if (i < a.size() || j < b.size()) return j < b.size();  // the shorter first
  return a < b;
}

std::string path_in(const std::string& folder, const std::string& name) {
#ifdef _WIN32
  const bool separated =
      !folder.empty() && (folder.back() == '\\' || folder.back() == '/' || folder.back() == ':');
  return folder + (separated ? "" : "\\") + name;
#else
  return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
#endif
}

bool is_full_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
#ifdef _WIN32
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
    return true;
  return !path.empty() && path[0] == '\\';
#else
  return false;
#endif
}

bool shell_word(const std::string& text, std::string& word) {
#ifdef _WIN32
  constexpr bool escapes = false;
#else
  constexpr bool escapes = true;
#endif
  word.clear();
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      const std::size_t end = text.find('\'', i + 1);
      if (end == std::string::npos) return false;
      word += text.substr(i + 1, end - i - 1);
      i = end;
      quoted = true;
    } else if (c == '\\' && escapes) {
      if (++i == text.size()) return false;
      word += text[i];
      quoted = true;
    } else if (c == ' ' || c == '\t' || c == '"') {
      return false;  // two words, or a quote of another kind
    } else {
      word += c;
    }
  }
  return quoted;  // plain text is a name as it stands already
}
