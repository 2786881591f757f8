// config.txt holds four fields separated by white space: the path prefix, then
// ks, ki and kg. The file may come from a Windows editor: CR LF line ends are
// white space, and a Ctrl-Z byte ends the text, as in a Windows text file.
#include "config.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

const char* const coefficient_names[] = {"ks", "ki", "kg"};

// The white space that separates fields, as stream extraction knows it.
bool is_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A number so small that it reads as 0 still has a non-zero digit before
// its exponent: that is how an underflow shows.
bool written_non_zero(const std::string& number) {
  for (const char c : number) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// "ki and kg", "ks, ki and kg": the coefficients from the first'th on.
std::string coefficients_from(int first) {
  std::string list;
  for (int i = first; i < 3; ++i) {
    if (!list.empty()) list += i == 2 ? " and " : ", ";
    list += coefficient_names[i];
  }
  return list;
}

// A field as found in the file, short and printable, for a warning.
std::string shown(const std::string& text, std::size_t pos) {
  std::string word;
  std::size_t i = pos;
  for (; i < text.size() && i - pos < 20; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_space(c)) break;
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      word += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      word += hex;
    }
  }
  if (i < text.size() && !is_space(static_cast<unsigned char>(text[i]))) word += "...";
  return "\"" + word + "\"";
}

const std::string defaults = "; using an empty prefix and 0 for ks, ki and kg";

}  // namespace

Warnings parse_config(const std::string& text, std::string& name, Coefficients& k) {
  name.clear();
  k = Coefficients{};
  const std::string content = text.substr(0, text.find('\x1a'));
  std::istringstream in(content);
  if (!(in >> name))
    return {"zaq: config.txt has none of its 4 fields (prefix ks ki kg)" + defaults};

  Warnings warnings;
  const std::size_t nul = name.find('\0');
  if (nul != std::string::npos) {
    name.erase(nul);
    warnings.push_back("zaq: config.txt: the prefix holds a NUL byte; using " + shown(name, 0) +
                       " before it");
  }

  long double* const fields[] = {&k.ks, &k.ki, &k.kg};
  for (int i = 0; i < 3; ++i) {
    in >> std::ws;
    if (in.eof()) {
      warnings.push_back("zaq: config.txt has only " + std::to_string(i + 1) +
                         " of its 4 fields (prefix ks ki kg); using 0 for " + coefficients_from(i));
      break;
    }
    const std::size_t pos = static_cast<std::size_t>(in.tellg());
    long double v = 0;
    in >> v;
    const std::size_t end = in.eof() ? content.size() : static_cast<std::size_t>(in.tellg());
    // The stream gives a number beyond the extended range the largest
    // magnitude and marks it failed, and one below it 0. Coefficients outside
    // the range of normal doubles are refused: with them a ratio could
    // overflow to infinity.
    const long double size = std::fabs(v);
    const bool tiny =
        size != 0 ? size < DBL_MIN : !in.fail() && written_non_zero(content.substr(pos, end - pos));
    const char* why = in.fail() && size != LDBL_MAX ? " is not a number ("
                      : size > DBL_MAX              ? " is too large ("
                      : tiny                        ? " is too small ("
                                                    : nullptr;
    if (why) {
      warnings.push_back("zaq: config.txt: " + std::string(coefficient_names[i]) + why +
                         shown(content, pos) + "); using 0 for " + coefficients_from(i));
      break;
    }
    *fields[i] = v;
  }
  return warnings;
}

Warnings read_config(const char* path, std::string& name, Coefficients& k) {
  name.clear();
  k = Coefficients{};
  std::FILE* fin = std::fopen(path, "rb");
  if (!fin)
    return {"zaq: cannot open " + std::string(path) + ": " + std::strerror(errno) + defaults};
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, fin)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(fin);
  const int error = errno;
  std::fclose(fin);
  if (failed)
    return {"zaq: cannot read " + std::string(path) + ": " + std::strerror(error) + defaults};
  return parse_config(text, name, k);
}
