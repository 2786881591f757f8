// What ZAQ writes is whole or not at all, and it says which: a workbook is
// replaced only by one that holds a game, only where it is ZAQ's own and
// nothing has changed it since, never through a half-written file left by
// an interrupt; and output that cannot reach its file or pipe is a message
// and a failure, never a success.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"
#include "tempdir.h"
#include "writers/zip.h"

namespace {

// The names in the folder, sorted, folders with a "/" after them and links
// with "@".
std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string() + (e.is_symlink()     ? "@"
                                                    : e.is_directory() ? "/"
                                                                       : ""));
  std::sort(names.begin(), names.end());
  return names;
}

struct Folder : RunFolder {
  // Three games, each of its own.
  void games() const {
    write_file(file("game1.bmp"), sample_screenshot().file());
    write_file(file("game2.bmp"), screenshot(food_game).str());
    write_file(file("game3.bmp"), screenshot().str());
  }
};

// The workbook of the three games, as ZAQ writes it.
std::string season_workbook() {
  static const std::string bytes = [] {
    Folder f;
    f.games();
    const Result r =
        run_program(f.path, "", {"--xlsx", "w.xlsx", "game1.bmp", "game2.bmp", "game3.bmp"});
    EXPECT_EQ(r.err, "zaq: wrote w.xlsx: 3 games\n");
    return read_file(f.file("w.xlsx"));
  }();
  return bytes;
}

unsigned mode_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// ---- No game read, nothing written ---------------------------------------------

TEST(NoGameRead, LeavesTheWorkbookAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::string> pictures;
    bool old;  // a workbook stands there already
    std::string err, windows_err;
  };
  const std::string cannot_open = "zaq: cannot open gmae*.bmp: No such file or directory\n";
  const std::string no_match = "zaq: no file matches gmae*.bmp\n";
  const Case cases[] = {
      {"Typo",
       {"gmae*.bmp"},
       true,
       cannot_open + "zaq: no game read: season.xlsx left as it was\n",
       no_match + "zaq: no game read: season.xlsx left as it was\n"},
      {"TypoWithoutWorkbook",
       {"gmae*.bmp"},
       false,
       cannot_open + "zaq: no game read: season.xlsx not written\n",
       no_match + "zaq: no game read: season.xlsx not written\n"},
      {"EmptyFolder",
       {"shots"},
       true,
       "zaq: no game read: season.xlsx left as it was\n"
       "zaq: shots: no statistics screen in it, nor any other file\n",
       ""},
      {"NoStatisticsScreen",
       {"notes.txt"},
       true,
       "zaq: notes.txt is not a BMP or PNG picture\n"
       "zaq: no game read: season.xlsx left as it was\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    f.games();
    std::filesystem::create_directory(f.file("shots"));
    write_file(f.file("notes.txt"), "notes\n");
    if (c.old) write_file(f.file("season.xlsx"), season_workbook());
    const std::vector<std::string> before = listing(f.path);
    std::vector<std::string> args = {"--xlsx", "season.xlsx"};
    args.insert(args.end(), c.pictures.begin(), c.pictures.end());
    const Result r = run_program(f.path, "", args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, windows_run() && !c.windows_err.empty() ? c.windows_err : c.err);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(listing(f.path), before);
    if (c.old) {
      EXPECT_TRUE(read_file(f.file("season.xlsx")) == season_workbook());
    }
  }
}

// ---- Every write checked ----------------------------------------------------

// Runs whose standard output cannot be written: to a full disk, closed, or
// cut short by a bound on the size of the file.
TEST(Output, ThatCannotBeWrittenIsAFailure) {
  struct Way {
    const char* name;
    Streams streams;
    std::string error;
  };
  Streams full, closed, small;
  full.out_to = "/dev/full";
  closed.close_out = true;
  small.file_size_limit = 200;
  const Way ways[] = {
      {"FullDisk", full, "No space left on device"},
      {"Closed", closed, "Bad file descriptor"},
      {"FileTooLarge", small, "File too large"},
  };
  struct Run {
    const char* name;
    std::vector<std::string> args;
    std::string input;
  };
  const Run runs[] = {
      {"Csv", {"--csv", "game1.bmp", "game2.bmp"}, ""},
      {"Summary", {"-s", "game1.bmp", "game2.bmp"}, ""},
      {"Pictures", {"game1.bmp", "game2.bmp"}, ""},
      {"Dialogue", {}, "game1\n"},
      {"Help", {"--help"}, ""},
  };
  for (const Way& way : ways) {
    for (const Run& run : runs) {
      SCOPED_TRACE(std::string(way.name) + " " + run.name);
      Folder f;
      f.games();
      Launch how;
      how.streams = way.streams;
      const Result r = wait_program(start_program(f.path, run.input, run.args, how));
      // Wine gives a write past the bound another errno.
      const bool any_error = windows_run() && way.streams.file_size_limit;
      const std::string said = "zaq: cannot write the output: ";
      EXPECT_EQ(any_error ? r.err.substr(0, said.size()) : r.err,
                said + (any_error ? "" : way.error + "\n"));
      EXPECT_EQ(r.status, 1);
    }
  }
}

// As a player redirects in cmd, to a disk that is full.
TEST(Output, ToAFullDiskThroughCmd) {
  if (!windows_run()) GTEST_SKIP() << "cmd's redirection";
  Folder f;
  f.games();
  std::filesystem::create_symlink("/dev/full", f.file("out.csv"));
  const Result r = run_program(f.path, "", {"--csv", "game1.bmp", ">", "out.csv"}, "", "", false,
                               false, 0, true);
  EXPECT_EQ(r.err, "zaq: cannot write the output: No space left on device\n");
  EXPECT_EQ(r.status, 1);
}

// With standard error closed, nothing ZAQ opens takes its place: the
// workbook is the same bytes, and the messages that could not be said fail
// the run.
TEST(Output, ClosedStandardErrorNeverLandsInTheWorkbook) {
  const std::vector<std::string> args = {"--xlsx", "season.xlsx", "game1.bmp", "game1 copy.bmp",
                                         "game2.bmp"};
  std::string expected;
  {
    Folder f;
    f.games();
    write_file(f.file("game1 copy.bmp"), sample_screenshot().file());
    const Result r = run_program(f.path, "", args);
    EXPECT_EQ(r.err,
              "zaq: game1 copy.bmp: the same game as game1.bmp, counted once\n"
              "zaq: wrote season.xlsx: 2 games\n");
    EXPECT_EQ(r.status, 0);
    expected = read_file(f.file("season.xlsx"));
  }
  Folder f;
  f.games();
  write_file(f.file("game1 copy.bmp"), sample_screenshot().file());
  Launch how;
  how.streams.close_err = true;
  const Result r = run_program(f.path, args, how);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(read_file(f.file("season.xlsx")) == expected);
  EXPECT_EQ(listing(f.path), (std::vector<std::string>{"config.txt", "game1 copy.bmp", "game1.bmp",
                                                       "game2.bmp", "game3.bmp", "season.xlsx"}));
}

// ---- An interrupted run ------------------------------------------------------

// A folder of so many screens that a run takes a while: one picture under
// many names, each read and found a copy of the first.
void many_screens(const Folder& f, int n) {
  std::filesystem::create_directory(f.file("shots"));
  write_file(f.file("shots/game.bmp"), sample_screenshot().file());
  for (int i = 0; i < n; ++i)
    std::filesystem::create_hard_link(f.file("shots/game.bmp"),
                                      f.file("shots/copy" + std::to_string(i) + ".bmp"));
}

// Waits until the run has its new workbook beside the old one, or has ended.
bool writing(const Folder& f, const Running& run) {
  const std::vector<std::string> before = listing(f.path);
  for (int k = 0; k < 20000; ++k) {
    for (const std::string& name : listing(f.path))
      if (name.rfind(".zaq-", 0) == 0 &&
          std::find(before.begin(), before.end(), name) == before.end())
        return true;
    if (waitpid(run.pid, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

// An interrupt, the terminal closed, a termination; on Windows the
// console's Ctrl-C, which Wine makes of an interrupt, and which ends a
// program with STATUS_CONTROL_C_EXIT.
TEST(Interrupt, RemovesTheNewWorkbookAndLeavesTheOld) {
  Folder f;
  many_screens(f, 20000);
  write_file(f.file("season.xlsx"), season_workbook());
  const std::vector<std::string> before = listing(f.path);
  const std::vector<int> signals =
      windows_run() ? std::vector<int>{SIGINT} : std::vector<int>{SIGINT, SIGTERM, SIGHUP};
  for (const int sig : signals) {
    SCOPED_TRACE(sig);
    const Running run = start_program(f.path, "", {"--xlsx", "season.xlsx", "shots"});
    ASSERT_TRUE(writing(f, run)) << "the run ended before it was interrupted";
    kill(run.pid, sig);
    const Result r = wait_program(run);
    EXPECT_EQ(r.status, windows_run() ? 0xc000013a & 0xff : 128 + sig);
    EXPECT_EQ(listing(f.path), before);
    EXPECT_TRUE(read_file(f.file("season.xlsx")) == season_workbook());
  }
}

// A workbook that another program writes while ZAQ reads is left to it.
TEST(Replace, NotAWorkbookThatChangedMeanwhile) {
  Folder f;
  many_screens(f, 20000);
  write_file(f.file("season.xlsx"), season_workbook());
  const Running run = start_program(f.path, "", {"--xlsx", "season.xlsx", "shots"});
  ASSERT_TRUE(writing(f, run)) << "the run ended before the workbook changed";
  const std::string changed = season_workbook() + "saved by someone else";
  write_file(f.file("season.xlsx"), changed);
  const Result r = wait_program(run);
  const std::string err = r.err.substr(r.err.rfind("zaq: ", r.err.size() - 2));
  EXPECT_EQ(err,
            "zaq: season.xlsx changed while ZAQ read the pictures, so ZAQ left it as it is: run "
            "ZAQ again\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(read_file(f.file("season.xlsx")) == changed);
  EXPECT_EQ(listing(f.path), (std::vector<std::string>{"config.txt", "season.xlsx", "shots/"}));
}

// ---- Which workbooks are replaced --------------------------------------------

// A workbook as a spreadsheet saves it: the parts of one, and more.
std::string spreadsheet_workbook() {
  std::string zip;
  zip_stored({{"[Content_Types].xml", "<Types/>"},
              {"_rels/.rels", "<Relationships/>"},
              {"xl/workbook.xml", "<workbook><sheets/></workbook>"},
              {"xl/worksheets/sheet1.xml", "<worksheet/>"},
              {"xl/worksheets/sheet2.xml", "<worksheet/>"}},
             zip);
  return zip;
}

// The files of a zip stored whole, from their local headers.
std::vector<ZipEntry> stored_files(const std::string& zip) {
  const auto le = [&zip](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(zip[at + i]);
    return static_cast<std::size_t>(v);
  };
  std::vector<ZipEntry> files;
  for (std::size_t at = 0; zip.compare(at, 4, "PK\x03\x04") == 0;) {
    const std::size_t size = le(at + 18, 4), name = le(at + 26, 2), extra = le(at + 28, 2);
    files.push_back({zip.substr(at + 30, name), zip.substr(at + 30 + name + extra, size)});
    at += 30 + name + extra + size;
  }
  return files;
}

// The workbook that ZAQ 1.1 wrote for the example, one sheet of the CSV's
// columns.
std::string earlier_workbook() {
  return read_file(ZAQ_TEST_DATA "/zaq-1.1.xlsx");
}

// ZAQ's workbook with one of its fixed parts changed, as an editor may.
std::string edited_workbook(const std::string& workbook) {
  std::vector<ZipEntry> files = stored_files(workbook);
  for (ZipEntry& f : files) {
    const std::size_t at = f.bytes.find("Calibri");
    if (at != std::string::npos) f.bytes.replace(at, 7, "Cambria");
  }
  std::string zip;
  zip_stored(files, zip);
  return zip;
}

TEST(Replace, OnlyZaqsOwnWorkbookThatMayBeWritten) {
  const std::string refused = ", so ZAQ leaves it as it is: name another file after --xlsx\n";
  struct Case {
    const char* name;
    std::string before;
    unsigned mode;
    bool replaced;
    std::string err;
  };
  const Case cases[] = {
      {"Ours", season_workbook(), 0644, true, ""},
      {"OursKeepsItsPermissions", season_workbook(), 0640, true, ""},
      {"OursReadOnly", season_workbook(), 0444, false, "zaq: season.xlsx is read-only" + refused},
      {"MadeInASpreadsheet", spreadsheet_workbook(), 0644, false,
       "zaq: season.xlsx is a workbook that ZAQ did not write, or that was saved since" + refused},
      {"OursEdited", edited_workbook(season_workbook()), 0644, false,
       "zaq: season.xlsx is a workbook that ZAQ did not write, or that was saved since" + refused},
      {"OursOfBefore", earlier_workbook(), 0644, true, ""},
      {"OursOfBeforeEdited", edited_workbook(earlier_workbook()), 0644, false,
       "zaq: season.xlsx is a workbook that ZAQ did not write, or that was saved since" + refused},
      {"NoWorkbook", "notes\n", 0644, false,
       "zaq: season.xlsx is there already and is not a workbook" + refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    f.games();
    write_file(f.file("season.xlsx"), c.before);
    chmod(f.file("season.xlsx").c_str(), c.mode);
    Launch how;
    how.without_root = true;
    const Result r = run_program(f.path, {"--xlsx", "season.xlsx", "game1.bmp"}, how);
    EXPECT_EQ(r.err, c.replaced ? "zaq: wrote season.xlsx: 1 game\n" : c.err);
    EXPECT_EQ(r.status, c.replaced ? 0 : 1);
    const std::string after = read_file(f.file("season.xlsx"));
    EXPECT_EQ(after == c.before, !c.replaced);
    if (!windows_run()) {
      EXPECT_EQ(mode_of(f.file("season.xlsx")), c.mode);
    }
    EXPECT_EQ(listing(f.path).size(), 5u);
  }
}

// A link named as the workbook stays a link, and the file it leads to is
// the workbook; a workbook's name as long as the file system allows is
// written, whatever the new file's own name.
TEST(Replace, LinksAreFollowedAndLongNamesWritten) {
  if (windows_run()) GTEST_SKIP() << "Windows' links are not the players'";
  Folder f;
  f.games();
  std::filesystem::create_directory(f.file("kept"));
  write_file(f.file("kept/season.xlsx"), season_workbook());
  std::filesystem::create_symlink("kept/season.xlsx", f.file("season.xlsx"));
  std::filesystem::create_symlink("kept/new.xlsx", f.file("new.xlsx"));
  const std::string long_name = std::string(250, 's') + ".xlsx";
  for (const std::string& name : {std::string("season.xlsx"), std::string("new.xlsx"), long_name}) {
    SCOPED_TRACE(name.substr(0, 20));
    const Result r = run_program(f.path, "", {"--xlsx", name, "game2.bmp"});
    EXPECT_EQ(r.err, "zaq: wrote " + name + ": 1 game\n");
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(f.file("season.xlsx")));
  EXPECT_TRUE(std::filesystem::is_symlink(f.file("new.xlsx")));
  EXPECT_EQ(read_file(f.file("kept/season.xlsx")), read_file(f.file("kept/new.xlsx")));
  EXPECT_EQ(read_file(f.file("kept/season.xlsx")), read_file(f.file(long_name)));
  EXPECT_NE(read_file(f.file("kept/season.xlsx")), season_workbook());
  EXPECT_EQ(listing(f.file("kept")), (std::vector<std::string>{"new.xlsx", "season.xlsx"}));
}

// A workbook a spreadsheet holds open, sharing it with nobody, as on
// Windows: said so, and left as it is.
TEST(Replace, NotAWorkbookHeldOpen) {
  const char* holder = std::getenv("ZAQ_HOLD_OPEN");
  if (!windows_run() || !holder || !*holder)
    GTEST_SKIP() << "Windows alone holds files so, with ZAQ_HOLD_OPEN naming hold_open.exe";
  Folder f;
  f.games();
  write_file(f.file("season.xlsx"), season_workbook());
  const auto windows_path = [](std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
  };
  std::vector<std::string> argv;
  std::istringstream words(holder);
  for (std::string w; words >> w;) argv.push_back(w);
  argv.push_back(windows_path(f.file("season.xlsx")));
  argv.push_back(windows_path(f.path + ".held"));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(&a[0]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  for (int k = 0; k < 3000 && !std::filesystem::exists(f.path + ".held"); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(f.path + ".held"));
  for (const char* picture : {"game1.bmp", "game2.bmp"}) {
    const Result r = run_program(f.path, "", {"--xlsx", "season.xlsx", picture});
    EXPECT_EQ(r.err,
              "zaq: season.xlsx is open in another program: close it in the spreadsheet that has "
              "it open, then run ZAQ again\n");
    EXPECT_EQ(r.status, 1);
  }
  std::filesystem::remove(f.path + ".held");
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(read_file(f.file("season.xlsx")) == season_workbook());
  EXPECT_EQ(listing(f.path).size(), 5u);
}

}  // namespace
