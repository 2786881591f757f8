// Runs the program under test in a fresh folder and compares the whole run.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "tempdir.h"

// A file's bytes, shared by every case whose file holds the same: the tables
// are made whole in every process the tests run in.
class Bytes {
 public:
  Bytes(std::string bytes = "") : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
  Bytes(const char* bytes) : Bytes(std::string(bytes)) {}
  const std::string& str() const { return *bytes_; }

 private:
  std::shared_ptr<const std::string> bytes_;
};

struct File {
  std::string path;  // in the run's folder; "../" leads out of it
  Bytes content;
  bool is_folder = false;
  std::string link_to = "";  // a symbolic link to this path instead
  std::uint64_t size = 0;    // made this long with zeros the file system need not store
  bool fifo = false;         // a FIFO, which nothing writes to
  // Makes the content when the case runs, for pictures that are costly to
  // make: every case of the program's tables is made as it starts.
  std::function<std::string()> make = nullptr;
  std::optional<unsigned> mode = std::nullopt;  // its permissions, when not the usual ones
};

// A file or folder with these permissions, set once everything is made.
inline File with_mode(File f, unsigned mode) {
  f.mode = mode;
  return f;
}

inline File made(const std::string& path, std::function<std::string()> make) {
  File f{path, ""};
  f.make = std::move(make);
  return f;
}

struct RunCase {
  const char* name;
  std::optional<std::string> config;  // config.txt, if any
  std::vector<File> files;
  std::string input;  // standard input
  std::string out, err;
  int status;
  // Where the Windows C library words an error differently.
  std::optional<std::string> windows_err = std::nullopt;
  std::vector<std::string> args = {};
  // Where names differ on Windows, whose file names are UTF-16.
  std::optional<std::string> windows_out = std::nullopt;
  // A copy of the program runs from this folder, relative to the run's.
  std::string program_folder = "";
  std::string input_file = "";  // standard input from this file instead
  long memory_limit_mib = 0;    // the run's largest resident size must stay below it
  // And it runs with no more address space than this, where the program runs
  // on its own: not under Wine, qemu or the sanitizers, which need more.
  long address_space_mib = 0;
  // Standard output and standard error go to one file, `out`, as a console
  // window or `2>&1` has them.
  bool merged = false;
  // A Windows program is started by cmd /c, as a player types the command,
  // with wildcards left to the program; elsewhere nothing expands them.
  bool through_cmd = false;
  std::optional<int> windows_status = std::nullopt;  // where it differs on Windows
  // Runs as a player does, for whom file permissions hold: when the tests
  // run as root, the program runs without root's power to read anything.
  bool without_root = false;
};

// The case with pictures on the command line.
inline RunCase with_args(RunCase c, std::vector<std::string> args) {
  c.args = std::move(args);
  return c;
}

// A failing case is named, not dumped as bytes.
inline void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

// The expected standard output of a run: the dialogue around the results.
std::string dialogue(const std::string& prefix, const std::string& path,
                     const std::string& results);
// The parts of a dialogue: the lines before the prompt, a picture's block,
// and the closing lines.
std::string opening();
std::string parsing(const std::string& path, const std::string& results);
std::string closing();
std::string gathered(const std::string& count);
std::string market(const std::string& count, const std::string& ratio, const std::string& balance);
// A picture's block with its readings table, as pictures on the command
// line get it.
std::string shown(const std::string& path, const std::string& results, const std::string& table);

// The message for a 1024x768 picture with no number in any cell.
std::string no_number(const std::string& path);

// The game most cases run: a market, and numbers of every length.
extern const Screen game;
// A screenshot as the game saves it, in the legible font, with a 0 in every
// cell left empty here; and one with those cells empty. Each is made once.
Bitmap screenshot_bitmap(const Screen& screen = game, std::int32_t width = 1024,
                         std::int32_t height = 768);
Bytes screenshot(const Screen& screen = game, std::int32_t width = 1024, std::int32_t height = 768);
Bytes screenshot_with_empty_cells(const Screen& screen, std::int32_t width = 1024,
                                  std::int32_t height = 768);
// The game's screenshot as a PNG, made when it is asked for.
std::string screenshot_png();
// The game's results with ks, ki and kg 1.5, 2 and 4; and with all three 0.
extern const std::string game_results, food_alone;
// The game's readings table; and the same without a market.
extern const std::string game_table, no_market_table;

// The bundled example's screenshot, made when its case runs, as the
// fixture's screen may not stand yet while a table of cases is made; its
// config.txt, its results and its readings table.
File sample_at(const std::string& path);
inline const char* const example_config = "./ 1.3 2.5 4";
std::string sample_results();

// A fresh folder for a run of the program, with the example's config.txt.
struct RunFolder {
  TempDir dir;
  std::string path = dir / "run";
  RunFolder() {
    std::filesystem::create_directory(path);
    write_file(path + "/config.txt", example_config);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
};
std::string sample_table();
// The header line of --csv, and the example's fields after its name.
extern const std::string csv_heading, sample_csv;

// A game of food alone, without a market, which no other case's screen
// repeats: its results and readings table, and its fields of --csv, with
// the example's config.txt.
extern const Screen food_game;
extern const std::string food_results, food_table, food_csv;

struct Result {
  std::string out, err;
  int status;
  long peak_kib;  // the largest resident size, when measured
};

// Where a run's standard output and error go, when not to the files the
// test reads: standard output to another file (/dev/full, say), or either
// closed; and a bound on the size of any file it writes, past which a write
// fails as on a full disk.
struct Streams {
  std::string out_to = "";
  bool close_out = false, close_err = false;
  long file_size_limit = 0;
};

// How a run is started: a copy of its program in program_folder, relative
// to the run's folder; standard input from input_file; its peak memory
// measured, with no more address space than address_space_mib where the
// program runs on its own; its two outputs merged into one; started by cmd
// /c on Windows; without root's power to read anything.
struct Launch {
  std::string program_folder = "", input_file = "";
  bool measure = false, merged = false;
  long address_space_mib = 0;
  bool through_cmd = false, without_root = false;
  Streams streams = {};
};

// Starts ZAQ_COMMAND (by default the program built with the tests) in folder,
// or a copy of its program in program_folder, with the arguments after it.
Result run_program(const std::string& folder, const std::string& input,
                   const std::vector<std::string>& args = {},
                   const std::string& program_folder = "", const std::string& input_file = "",
                   bool measure = false, bool merged = false, long address_space_mib = 0,
                   bool through_cmd = false, bool without_root = false);
Result run_program(const std::string& folder, const std::vector<std::string>& args,
                   const Launch& how);

// A run started and not yet waited for, for a test to act on while it goes.
struct Running {
  pid_t pid = -1;
  std::string io;  // the folder of its input and outputs
  bool windows = false, measure = false, merged = false;
};
Running start_program(const std::string& folder, const std::string& input,
                      const std::vector<std::string>& args, const Launch& how = {});
Result wait_program(const Running& run);
bool windows_run();

void check_run(const RunCase& c);

class Run : public testing::TestWithParam<RunCase> {};
