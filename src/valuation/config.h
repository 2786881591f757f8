// config.txt: the path prefix of the screenshots and the three coefficients.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "valuation/valuation.h"

using Warnings = std::vector<std::string>;

// Far beyond any path a file system takes, and small enough to hold.
constexpr std::size_t longest_name = std::size_t{1} << 20;

struct Config {
  std::string name;  // the path prefix
  Coefficients k{};  // what is missing or cannot be read is 0
  // Each coefficient as it was read: its number as written, "0" where none
  // was taken.
  std::string written[3] = {"0", "0", "0"};
  // What is said of the file, each shown after "zaq: "; none when it is
  // complete and valid.
  Warnings warnings;
  // A prefix longer than longest_name, which no path can start with; it is
  // not read to its end, and nothing else is read.
  bool prefix_too_long = false;
};

// Reads the four fields from the text of a config.txt; messages call the
// file `file`.
Config parse_config(const std::string& text, const std::string& file = "config.txt");

// Whether the whole text is a coefficient that config.txt would take: a
// decimal number, with a point if any, within the range of normal doubles.
enum class Typed { number, not_a_number, out_of_range };
Typed check_coefficient(const std::string& text);
// What to write instead, for a coefficient typed where the page asks for
// one; empty when it is one.
std::string coefficient_problem(const std::string& text);

// Reads the file at path as far as its four fields; a file that cannot be
// read gives the same values as an empty one.
Config read_config(const std::string& path, const std::string& file);

// The working directory's config.txt, or when it has none, the one in the
// program's folder.
Config load_config();
