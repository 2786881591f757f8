// config.txt holds four fields separated by white space: the path prefix, then
// ks, ki and kg. The file may come from a Windows editor: CR LF line ends are
// white space, and a Ctrl-Z byte ends the text, as in a Windows text file.
// It is read a byte at a time and only as far as the fourth field's end, so
// that no file, however large or endless, is held in memory or waited on.
#include "valuation/config.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/files.h"
#include "platform/program.h"
#include "platform/utf.h"

namespace {

const char* const coefficient_names[] = {"ks", "ki", "kg"};

// The range of normal doubles, DBL_MIN to DBL_MAX, in the extended format.
constexpr Extended smallest_normal_double = Extended::from_bits(0x3c01, 0x8000000000000000u);
constexpr Extended largest_double = Extended::from_bits(0x43fe, 0xfffffffffffff800u);

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

// The text of config.txt, from memory or from the open file, which is read
// a block at a time as the fields need it.
class Text {
 public:
  explicit Text(const std::string& text) : text_(&text) {}
  explicit Text(int fd) : fd_(fd) {}

  // The character k places ahead, without taking it.
  int peek(std::size_t k = 0) {
    while (ahead_.size() <= k) ahead_.push_back(fetch());
    return ahead_[k];
  }
  int get() {
    const int c = peek();
    ahead_.pop_front();
    return c;
  }
  int error() const { return error_; }  // errno of a failed read, or 0

  // Notepad starts a UTF-8 file with a byte-order mark, which is no part of
  // the text; only at the very start is it one.
  void skip_byte_order_mark() {
    const char mark[] = "\xef\xbb\xbf";
    if (text_) {
      if (text_->compare(0, 3, mark) == 0) at_ = 3;
      return;
    }
    refill();
    if (held_ >= 3 && std::memcmp(block_, mark, 3) == 0) at_ = 3;
  }

 private:
  void refill() {
    const long n = read_some(fd_, block_, sizeof block_);
    // A FIFO without a writer has nothing to give, and is not waited for.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) error_ = errno;
    held_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    at_ = 0;
  }

  int fetch() {
    if (ended_) return EOF;
    int c = EOF;
    if (text_) {
      if (at_ < text_->size()) c = static_cast<unsigned char>((*text_)[at_++]);
    } else {
      if (at_ == held_) refill();
      if (at_ < held_) c = block_[at_++];
    }
    if (c == 0x1a) c = EOF;
    ended_ = c == EOF;
    return c;
  }

  const std::string* text_ = nullptr;
  int fd_ = -1;
  unsigned char block_[4096];
  std::size_t at_ = 0, held_ = 0;
  std::deque<int> ahead_;  // read, and not yet taken
  int error_ = 0;
  bool ended_ = false;
};

// Skips white space, and says how much; no more than longest_name + 1 is
// skipped, so that endless white space ends.
std::size_t skip_space(Text& in) {
  std::size_t n = 0;
  while (n <= longest_name && in.peek() != EOF && is_space(in.peek())) in.get(), ++n;
  return n;
}

// A number as stream extraction takes it: a sign, digits with at most one
// point among them, and an exponent after a digit. The first character that
// cannot continue it is left for the next field. No more digits are taken
// once the text is longer than limit. False when it is not well-formed: no
// digit, or an exponent without one.
bool take_number(Text& in, std::string& text, std::size_t limit) {
  bool digits = false;
  const auto take_digits = [&] {
    while (is_digit(in.peek()) && text.size() <= limit) {
      text += static_cast<char>(in.get());
      digits = true;
    }
  };
  if (in.peek() == '+' || in.peek() == '-') text += static_cast<char>(in.get());
  take_digits();
  if (in.peek() == '.') {
    text += static_cast<char>(in.get());
    take_digits();
  }
  if (digits && (in.peek() == 'e' || in.peek() == 'E')) {
    text += static_cast<char>(in.get());
    if (in.peek() == '+' || in.peek() == '-') text += static_cast<char>(in.get());
    digits = false;
    take_digits();
  }
  return digits;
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

// Why a coefficient's text is refused, to follow its name: " is not a
// number (", for one; nullptr when it is taken, with its value in v.
const char* refusal(const std::string& number, bool well_formed, Extended& v) {
  if (!well_formed) return " is not a number (";
  from_decimal(number, v);
  // Coefficients outside the range of normal doubles are refused: with
  // them a ratio could overflow to infinity. A number beyond the extended
  // range reads as infinity, and one below it as 0.
  const Extended size = magnitude(v);
  if (size > largest_double) return " is too large (";
  const bool tiny = size != Extended(0) ? size < smallest_normal_double : written_non_zero(number);
  return tiny ? " is too small (" : nullptr;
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

constexpr std::size_t shown_length = 20;

// A field as found in the file, short and printable, for a warning: its
// characters as they were typed, backslashes among them; a control
// character, an invisible one or a byte that is not UTF-8 as \xNN.
std::string shown(const std::string& field) {
  const std::string part = field.substr(0, shown_length);
  std::string word;
  for (std::size_t i = 0; i < part.size();) {
    const unsigned char c = static_cast<unsigned char>(part[i]);
    std::size_t n = c < 0x80                 ? 1
                    : c >= 0xc2 && c <= 0xdf ? 2
                    : c >= 0xe0 && c <= 0xef ? 3
                    : c >= 0xf0 && c <= 0xf4 ? 4
                                             : 0;
    const std::string one = n && i + n <= part.size() ? part.substr(i, n) : std::string();
    // Zero-width characters and the byte-order mark would not be seen.
    const bool invisible = one == "\xef\xbb\xbf" || one == "\xe2\x80\x8b" ||
                           one == "\xe2\x80\x8c" || one == "\xe2\x80\x8d";
    if (!one.empty() && is_utf8(one) && !invisible && (n > 1 || (c >= 0x20 && c < 0x7f))) {
      word += one;
      i += n;
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    word += hex;
    ++i;
  }
  if (field.size() > shown_length) word += "...";
  return "\"" + word + "\"";
}

// What a refused field holds, from its start: what was taken of it and what
// follows up to white space, enough to show.
std::string field_from(std::string taken, Text& in) {
  while (taken.size() <= shown_length && in.peek() != EOF && !is_space(in.peek()))
    taken += static_cast<char>(in.get());
  return taken;
}

// Digits with an optional sign: what a decimal comma cut short.
bool is_whole(const std::string& number) {
  const std::size_t from = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
  return number.size() > from && number.find_first_not_of("0123456789", from) == std::string::npos;
}

// The coefficient i was written with a decimal comma, which ends it: it
// keeps its whole part and the coefficients after it are 0, as the fields
// are read. Takes the comma and the digits after it, and says what to write.
std::string decimal_comma(int i, const std::string& whole, Text& in) {
  in.get();
  std::string fraction;
  while (is_digit(in.peek()) && fraction.size() < shown_length)
    fraction += static_cast<char>(in.get());
  const std::string name = coefficient_names[i];
  std::string zeros;
  if (i < 2) zeros = " and " + coefficients_from(i + 1) + (i == 1 ? " is 0" : " are 0");
  return name + " is \"" + whole + "," + fraction + "\": a comma ends a number, so " + name +
         " is " + whole + zeros + "; write " + whole + "." + fraction;
}

// The coefficient i is followed straight by what cannot continue it, as in
// 1.3.4 or 1.3-2.5: it ends there, and the next field starts there, as the
// fields are read. Says so, taking nothing.
std::string run_on(int i, const std::string& number, Text& in) {
  std::string rest;
  for (std::size_t k = 0; rest.size() <= shown_length; ++k) {
    const int c = in.peek(k);
    if (c == EOF || is_space(c)) break;
    rest += static_cast<char>(c);
  }
  const std::string name = coefficient_names[i];
  const std::string after = i < 2
                                ? " and " + std::string(coefficient_names[i + 1]) + " starts at " +
                                      shown(rest) + "; put a space between the numbers"
                                : " and " + shown(rest) + " after it is not read";
  return name + " is " + shown(number + rest) +
         ": a number ends where a character cannot continue it, so " + name + " is " + number +
         after;
}

const std::string defaults = "; using an empty prefix and 0 for ks, ki and kg";

// A prefix in double quotes may hold spaces, as Windows folders do: it is
// everything between the quotes, with no escapes, so that a final backslash
// stays a backslash. The closing quote must stand on the same line, within
// the bound; otherwise the field is read as a word, as it always was.
bool quoted_prefix(Text& in, std::size_t limit, std::string& name) {
  if (in.peek() != '"') return false;
  std::size_t k = 1;  // where the closing quote stands
  for (; k <= limit; ++k) {
    const int c = in.peek(k);
    if (c == '"') break;
    if (c == EOF || c == '\n' || c == '\r') return false;
  }
  if (k > limit) return false;
  in.get();
  for (std::size_t i = 1; i < k; ++i) name += static_cast<char>(in.get());
  in.get();
  return true;
}

Config parse_fields(Text& in, const std::string& file) {
  Config config;
  const auto fail = [&](const std::string& line) {
    config.warnings.push_back(line);
    return config;
  };
  // White space counts toward the bound of the field it comes before.
  std::size_t spaces = skip_space(in);
  if (in.peek() == EOF)
    return fail(file + " has none of its 4 fields (prefix ks ki kg)" + defaults);
  std::string& name = config.name;
  if (spaces > longest_name) {
    // Nothing tells whether a prefix would ever follow.
    config.prefix_too_long = true;
    return fail(file + " holds no prefix: its first " + std::to_string(longest_name) +
                " bytes are white space");
  }
  const bool quoted = spaces < longest_name && quoted_prefix(in, longest_name - spaces, name);
  while (!quoted && in.peek() != EOF && !is_space(in.peek())) {
    if (spaces + name.size() >= longest_name) {
      name.clear();
      config.prefix_too_long = true;
      return fail(file + ": the prefix is longer than " + std::to_string(longest_name) + " bytes");
    }
    name += static_cast<char>(in.get());
  }
  const std::size_t nul = name.find('\0');
  if (nul != std::string::npos) {
    name.erase(nul);
    fail(file + ": the prefix holds a NUL byte; using " + shown(name) + " before it");
  }

  Extended* const fields[] = {&config.k.ks, &config.k.ki, &config.k.kg};
  std::string ran_on;  // what to say of a coefficient that ran on into the next field
  for (int i = 0; i < 3; ++i) {
    spaces = skip_space(in);
    if (in.peek() == EOF) {
      return fail(file + " has only " + std::to_string(i + 1) +
                  " of its 4 fields (prefix ks ki kg); using 0 for " + coefficients_from(i));
    }
    std::string number;
    const bool well_formed =
        spaces <= longest_name && take_number(in, number, longest_name - spaces);
    const bool too_long = spaces + number.size() > longest_name;
    Extended v;
    const char* why = too_long ? " is too long (" : refusal(number, well_formed, v);
    if (why) {
      const std::string found =
          number.empty() && too_long
              ? "more than " + std::to_string(longest_name) + " bytes of white space before it"
              : shown(field_from(number, in));
      return fail(file + ": " + coefficient_names[i] + why + found + "); using 0 for " +
                  coefficients_from(i));
    }
    // The one before ran on into this field, which reads as a number: only
    // this warning tells.
    if (!ran_on.empty()) fail(ran_on);
    ran_on.clear();
    *fields[i] = v;
    config.written[i] = number;
    if (in.peek() == ',' && is_digit(in.peek(1)) && is_whole(number))
      return fail(file + ": " + decimal_comma(i, number, in));
    // A control byte after the fields (a file padded with NULs) is no
    // character typed there.
    const int next = in.peek();
    if (next != EOF && next > ' ' && next != 0x7f) ran_on = file + ": " + run_on(i, number, in);
    if (i == 2 && !ran_on.empty()) fail(ran_on);
  }
  return config;
}

// Notepad's "Unicode" is UTF-16, whose every other byte is 0 in these
// fields: nothing in it reads as the player meant, and the one thing to say
// is how to save it. The values stay as its bytes give them.
Config parse(Text& in, const std::string& file) {
  in.skip_byte_order_mark();
  const bool utf32 =
      (in.peek() == 0xff && in.peek(1) == 0xfe && in.peek(2) == 0 && in.peek(3) == 0) ||
      (in.peek() == 0 && in.peek(1) == 0 && in.peek(2) == 0xfe && in.peek(3) == 0xff);
  const bool utf16 = !utf32 && ((in.peek() == 0xff && in.peek(1) == 0xfe) ||
                                (in.peek() == 0xfe && in.peek(1) == 0xff));
  Config config = parse_fields(in, file);
  if (utf32) config.warnings = {file + " is saved as UTF-32; save it as UTF-8 or ANSI"};
  if (utf16)
    config.warnings = {file +
                       " is saved as UTF-16 (Notepad's \"Unicode\"); save it as UTF-8 or ANSI"};
  return config;
}

Config cannot_open(const std::string& file, int error) {
  Config config;
  config.warnings.push_back("cannot open " + file + ": " + std::strerror(error) + defaults);
  return config;
}

Config read_open(int fd, const std::string& file) {
  Text in(fd);
  Config config = parse(in, file);
  close_descriptor(fd);
  if (in.error()) {
    config = Config{};
    config.warnings.push_back("cannot read " + file + ": " + std::strerror(in.error()) + defaults);
  }
  return config;
}

}  // namespace

Typed check_coefficient(const std::string& text) {
  Text in(text);
  std::string number;
  if (text.size() > longest_name || !take_number(in, number, longest_name) || in.peek() != EOF)
    return Typed::not_a_number;
  Extended v;
  return refusal(number, true, v) ? Typed::out_of_range : Typed::number;
}

std::string coefficient_problem(const std::string& text) {
  switch (check_coefficient(text)) {
    case Typed::number:
      break;
    case Typed::not_a_number:
      return "write a number with a point, like 1.3";
    case Typed::out_of_range:
      return "write a number between 2.2e-308 and 1.8e308";  // normal doubles
  }
  return {};
}

Config parse_config(const std::string& text, const std::string& file) {
  Text in(text);
  return parse(in, file);
}

Config read_config(const std::string& path, const std::string& file) {
  const int fd = open_descriptor(path);
  return fd >= 0 ? read_open(fd, file) : cannot_open(file, errno);
}

// A player who drops a screenshot on the program starts it in a folder of
// the system's choosing; the config.txt that came with it is beside it.
Config load_config() {
  const std::string here = "config.txt";
  int fd = open_descriptor(here);
  if (fd >= 0) return read_open(fd, here);
  const int error = errno;
  const std::string folder = program_folder();
  if (error == ENOENT && !folder.empty()) {
    const std::string beside = folder + here;
    fd = open_descriptor(beside);
    if (fd >= 0) return read_open(fd, beside);
    if (errno != ENOENT) return cannot_open(beside, errno);
  }
  return cannot_open(here, error);
}
