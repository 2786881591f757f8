// Runs the program under test in a fresh folder and compares the whole run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"

struct File {
  std::string path;  // in the run's folder
  std::string content;
  bool is_folder = false;
};

struct RunCase {
  const char* name;
  std::optional<std::string> config;  // config.txt, if any
  std::vector<File> files;
  std::string input;  // standard input
  std::string out, err;
  int status;
  // Where the Windows C library words an error differently.
  std::optional<std::string> windows_err = std::nullopt;
};

// A failing case is named, not dumped as bytes.
inline void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

// The expected standard output of a run: the dialogue around the results.
std::string dialogue(const std::string& prefix, const std::string& path,
                     const std::string& results);
std::string gathered(const std::string& count);
std::string market(const std::string& count, const std::string& ratio, const std::string& balance);

// The game most cases run: a market, and numbers of every length.
extern const Screen game;
// A screenshot in the font with decoys, other indices around the ink.
std::string screenshot(const Screen& screen = game, std::int32_t width = 1024,
                       std::int32_t height = 768);
// The game's results with ks, ki and kg 1.5, 2 and 4; and with all three 0.
extern const std::string game_results, food_alone;

struct Result {
  std::string out, err;
  int status;
};

// Starts ZAQ_COMMAND (by default the program built with the tests) in folder.
Result run_program(const std::string& folder, const std::string& input);
bool windows_run();

void check_run(const RunCase& c);

class Run : public testing::TestWithParam<RunCase> {};
