// The program on a real terminal: the prompt shows before the name is typed,
// and the final wait takes one new key, unechoed, and gives the terminal back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "tempdir.h"

namespace {

using namespace std::chrono_literals;

// What the terminal shows, read until `until` appears or the child is gone.
std::string read_until(int master, const std::string& until, std::string& seen) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (seen.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[512];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return seen;
}

// Output that arrives within a short while; a key's echo would.
std::string read_rest(int master) {
  std::string rest;
  pollfd p{master, POLLIN, 0};
  while (poll(&p, 1, 300) > 0) {
    char buf[512];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    rest.append(buf, static_cast<std::size_t>(n));
  }
  return rest;
}

constexpr tcflag_t modes = ICANON | ECHO | ISIG;

struct Session {
  TempDir dir;
  int master = -1, slave = -1;
  pid_t pid = -1;
  std::string seen;
  termios before{};

  Session() {
    write_file(dir / "config.txt", "./ 1.5 2 4\n");
    // A statistics screen: a number in every cell, wood alone not 0.
    write_file(dir / "p.bmp", statistics_screen({{"10", "0", "0", "0", "0", "0"},
                                                 {"3", "0", "0", "0", "0", "0"},
                                                 {"4", "0", "0", "0", "0", "0"}})
                                  .file());
    pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
      if (chdir(dir.path().c_str()) == 0) execl(ZAQ_PROGRAM, ZAQ_PROGRAM, nullptr);
      _exit(127);
    }
    // The parent's own handle on the terminal, to see its mode after the end.
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    tcgetattr(slave, &before);
  }
  ~Session() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0)
      kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    close(slave);
    close(master);
  }

  // Waits until the program has switched the terminal for the key.
  bool waiting_for_key() {
    for (int i = 0; i < 200; ++i) {
      termios now{};
      if (tcgetattr(slave, &now) == 0 && (now.c_lflag & modes) == 0) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  int exit_status() {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    pid = -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
};

class KeyWait : public testing::TestWithParam<const char*> {};

TEST_P(KeyWait, TakesOneNewKey) {
  Session s;
  ASSERT_GE(s.pid, 0);
  ASSERT_GE(s.slave, 0);
  // The prompt is on the screen before anything is typed.
  read_until(s.master, "Enter name of bmp-file ./", s.seen);
  ASSERT_NE(s.seen.find("Enter name of bmp-file ./"), std::string::npos) << s.seen;

  const std::string line = "p and more words\n";
  ASSERT_EQ(write(s.master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  read_until(s.master, "Press Enter for exit", s.seen);
  EXPECT_NE(s.seen.find("p and more words"), std::string::npos) << "the terminal echoes the name";
  EXPECT_NE(s.seen.find("Getting res-s = 15 of eat."), std::string::npos) << s.seen;
  ASSERT_TRUE(s.waiting_for_key());

  // The words left on the typed line do not end the wait.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(waitpid(s.pid, nullptr, WNOHANG), 0) << "the program ended without a key";

  const std::string key = GetParam();
  ASSERT_EQ(write(s.master, key.data(), key.size()), static_cast<ssize_t>(key.size()));
  EXPECT_EQ(s.exit_status(), 0);
  // The key is not echoed, and the shell's prompt starts a line of its own.
  EXPECT_EQ(read_rest(s.master), "\r\n");

  termios after{};
  ASSERT_EQ(tcgetattr(s.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, s.before.c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], s.before.c_cc[VMIN]);
  int pending = -1;
  ASSERT_EQ(ioctl(s.slave, FIONREAD, &pending), 0);
  EXPECT_EQ(pending, 0) << "the rest of the key was left for the shell";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWait, testing::Values("x", "\x03", "\x1b[A", "\r"), [](const auto& test) {
      const std::string k = test.param;
      return k == "x" ? "Letter" : k == "\x03" ? "CtrlC" : k == "\r" ? "Enter" : "Arrow";
    });

TEST(KeyWait, SignalDuringTheWaitRestoresTheTerminal) {
  Session s;
  ASSERT_GE(s.pid, 0);
  read_until(s.master, "Enter name of bmp-file ./", s.seen);
  ASSERT_EQ(write(s.master, "p\n", 2), 2);
  read_until(s.master, "Press Enter for exit", s.seen);
  ASSERT_TRUE(s.waiting_for_key());
  kill(s.pid, SIGTERM);
  EXPECT_EQ(s.exit_status(), 128 + SIGTERM);
  termios after{};
  ASSERT_EQ(tcgetattr(s.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, s.before.c_lflag);
}

// On a terminal the summary fits it: the names whole where they fit, then
// the header's words on two lines and a long name shortened in its middle
// to 30 columns at least, or else each game on two lines; no line is wider
// than the terminal, and the ratios line up at their points.
struct Width {
  unsigned short columns;
  const char* summary;
};

// What a terminal of `columns` shows of zaq run with `args` in `dir`, up to
// `until` and after; no line of it is wider.
// With `no_keys`, standard input is no terminal, and no key is waited for.
std::string on_terminal(const std::string& dir, unsigned short columns,
                        const std::vector<std::string>& args, const std::string& until,
                        bool no_keys = false) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  EXPECT_GE(pid, 0);
  if (pid < 0) return "";
  if (pid == 0) {
    // ZAQ_COMMAND runs another build, as "wine build-win/zaq.exe", whose
    // console is the terminal.
    const char* command = std::getenv("ZAQ_COMMAND");
    std::string line = command ? command : "";
    for (const std::string& a : args) line += " '" + a + "'";
    if (no_keys) {
      line += " </dev/null";
      if (!std::freopen("/dev/null", "r", stdin)) _exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(ZAQ_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (chdir(dir.c_str()) == 0) {
      if (command)
        execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
      else
        execv(ZAQ_PROGRAM, argv.data());
    }
    _exit(127);
  }
  std::string seen;
  read_until(master, until, seen);
  seen += read_rest(master);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // What the terminal shows: its control sequences (Wine's console hides
  // and shows the cursor) take no room.
  for (std::size_t esc = seen.find("\x1b["); esc != std::string::npos;
       esc = seen.find("\x1b[", esc)) {
    const std::size_t end = seen.find_first_of("ABCDEFGHJKSTfhlmsu", esc + 2);
    seen.erase(esc, end == std::string::npos ? std::string::npos : end + 1 - esc);
  }
  std::string text;  // the terminal's line ends as the program's
  for (std::size_t at = 0; at < seen.size();) {
    const std::size_t end = std::min(seen.find("\r\n", at), seen.size());
    std::string line = seen.substr(at, end - at);
    // Wine's console ends its lines with "\r\n", which the terminal's own
    // line end follows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t shown = 0;  // "…" is three bytes and one column
    for (const char c : line) shown += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    // A message, and the line that names a picture, are the terminal's to wrap.
    if (line.compare(0, 5, "zaq: ") != 0 && line.compare(0, 8, "parsing ") != 0) {
      EXPECT_LE(shown, columns) << line;
    }
    text += line + "\n";
    at = end + 2;
  }
  return text;
}

class Summary : public testing::TestWithParam<Width> {};

TEST_P(Summary, FitsTheTerminal) {
  TempDir dir;
  write_file(dir / "config.txt", "./ 1.5 2 4\n");
  const std::string long_name = "the last game of the winter season, won at dawn.bmp";
  write_file(dir / long_name, sample_screenshot().file());
  write_file(dir / "b.bmp", statistics_screen({{"10", "0", "0", "0", "0", "0"},
                                               {"3", "0", "0", "0", "0", "0"},
                                               {"4", "0", "0", "0", "0", "0"}})
                                .file());
  EXPECT_EQ(
      on_terminal(dir.path(), GetParam().columns, {"--summary", long_name, "b.bmp"}, "2 games"),
      GetParam().summary);
}

// A total of ten digits and a ratio of six before its point do not fit 40
// columns beside each other: the total has a line of its own.
TEST(Summary, LargeNumbersTakeAThirdLine) {
  TempDir dir;
  write_file(dir / "config.txt", "./ 1.5 2 4\n");
  write_file(dir / "big.bmp", statistics_screen({{"0", "0", "0", "1999999999", "0", "0"},
                                                 {"0", "0", "0", "9999999", "0", "0"},
                                                 {"0", "0", "0", "1", "0", "0"}})
                                  .file());
  write_file(dir / "b.bmp", statistics_screen({{"10", "0", "0", "0", "0", "0"},
                                               {"3", "0", "0", "0", "0", "0"},
                                               {"4", "0", "0", "0", "0", "0"}})
                                .file());
  EXPECT_EQ(on_terminal(dir.path(), 40, {"--summary", "big.bmp", "b.bmp"}, "2 games"),
            "picture\n"
            "  gathered total\n"
            "                ZAQ   market balance\n"
            "big.bmp\n"
            "  1999999999\n"
            "  999999900%                -9999998\n"
            "b.bmp\n"
            "  15\n"
            "         75%                       1\n"
            "season   2 games\n"
            "  2000000014\n"
            "  142857192.857143%         -9999997\n"
            "\n");
}

// After many games the header has scrolled away: the season's line has
// the columns' titles above it again.
TEST(Summary, ManyGamesBringTheirTitlesBack) {
  TempDir dir;
  write_file(dir / "config.txt", "./ 1.5 2 4\n");
  std::vector<std::string> args{"--summary"};
  for (int i = 1; i <= 21; ++i) {
    const std::string name = "g" + std::to_string(i) + ".bmp";
    write_file(dir / name, statistics_screen({{std::to_string(i), "0", "0", "0", "0", "0"},
                                              {"3", "0", "0", "0", "0", "0"},
                                              {"4", "0", "0", "0", "0", "0"}})
                               .file());
    args.push_back(name);
  }
  const std::string text = on_terminal(dir.path(), 80, args, "21 games");
  const std::size_t season = text.find("\nseason ");
  ASSERT_NE(season, std::string::npos) << text;
  const std::string titles = text.substr(0, text.find('\n') + 1);
  EXPECT_EQ(titles.compare(0, 7, "picture"), 0) << text;
  EXPECT_EQ(text.substr(season + 1 - titles.size(), titles.size()), titles) << text;
}

// Below the 66 columns of the readings' table it is narrower, or two of
// three resources each, and the closing lines break between their words,
// set in no further than the width allows: the terminal shows every word of
// them as a wide one does, none cut. (A message is the terminal's to wrap.)
TEST(Summary, TablesAndClosingLinesKeepTheirWords) {
  TempDir dir;
  write_file(dir / "config.txt", "./ 1.5 2 4\n");
  write_file(dir / "game.bmp", sample_screenshot().file());
  std::filesystem::create_directory(dir / "shots");
  write_file(dir / "shots/b.bmp", statistics_screen({{"10", "0", "0", "0", "0", "0"},
                                                     {"3", "0", "0", "0", "0", "0"},
                                                     {"4", "0", "0", "0", "0", "0"}})
                                      .file());
  for (const char* other : {"notes of the season.txt", "kept beside its screenshots.txt",
                            "and the map of the last game.txt"})
    write_file(dir / (std::string("shots/") + other), "notes\n");
  // The words of the text from the line that starts with `from`, up to the
  // line that starts with `to`.
  const auto words = [](const std::string& text, const std::string& from, const std::string& to) {
    std::vector<std::string> all;
    const std::size_t start = text.find("\n" + from), end = text.find("\n" + to, start + 1);
    EXPECT_NE(start, std::string::npos) << text;
    if (start == std::string::npos) return all;
    const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    for (std::size_t at = part.find_first_not_of(" \n"); at != std::string::npos;
         at = part.find_first_not_of(" \n", at)) {
      const std::size_t stop = std::min(part.find_first_of(" \n", at), part.size());
      all.push_back(part.substr(at, stop - at));
      at = stop;
    }
    return all;
  };
  const std::vector<std::string> args{"game.bmp", "shots"};
  const std::string wide = on_terminal(dir.path(), 160, args, "for exit", true);
  for (const unsigned short columns : {64, 40}) {
    SCOPED_TRACE(columns);
    const std::string text = on_terminal(dir.path(), columns, args, "for exit", true);
    // The numbers of the tables' rows, whichever table holds them.
    const auto readings = [](const std::string& t) {
      std::vector<std::string> n;
      for (std::size_t at = 0; at < t.size();) {
        const std::size_t end = std::min(t.find('\n', at), t.size());
        const std::string line = t.substr(at, end - at);
        at = end + 1;
        if (line.rfind("gathered ", 0) && line.rfind("bought ", 0) && line.rfind("sold ", 0))
          continue;
        for (std::size_t w = line.find(' ');
             (w = line.find_first_not_of(' ', w)) != std::string::npos;) {
          const std::size_t stop = std::min(line.find(' ', w), line.size());
          n.push_back(line.substr(w, stop - w));
          w = stop;
        }
      }
      return n;
    };
    std::vector<std::string> narrow = readings(text), all = readings(wide);
    std::sort(narrow.begin(), narrow.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(narrow, all) << text;
    EXPECT_EQ(words(text, "2 statistics screens", "Press"),
              words(wide, "2 statistics screens", "Press"))
        << text;
    for (const char* line : {"Thank you for using ZAQ.\n", "Good luck in your next game!\n"})
      EXPECT_NE(text.find(line), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, Summary,
    testing::Values(
        Width{120,
              "picture                                                  gathered total          "
              "ZAQ   market balance\n"
              "the last game of the winter season, won at dawn.bmp             1926885   "
              "59.018088%            19825\n"
              "b.bmp                                                                15   75%       "
              "                1\n"
              "season                                                          1926900   59.02007% "
              "            19826   2 games\n"
              "\n"},
        Width{80,
              "                                                 gathered                 market\n"
              "picture                                             total          ZAQ   balance\n"
              "the last game of the w\xe2\x80\xa6"
              "season, won at dawn.bmp    1926885   59.018088%     19825\n"
              "b.bmp                                                  15   75%                1\n"
              "season                                            1926900   59.02007%      19826\n"
              "  2 games\n"
              "\n"},
        // A name cut to fewer than 30 columns tells little: it has a line.
        Width{60,
              "picture\n"
              "  gathered                 market\n"
              "     total          ZAQ   balance\n"
              "the last game of the winter season, won at dawn.bmp\n"
              "   1926885   59.018088%     19825\n"
              "b.bmp\n"
              "        15   75%                1\n"
              "season   2 games\n"
              "   1926900   59.02007%      19826\n"
              "\n"},
        Width{40,
              "picture\n"
              "  gathered                 market\n"
              "     total          ZAQ   balance\n"
              "the last game of th\xe2\x80\xa6"
              "son, won at dawn.bmp\n"
              "   1926885   59.018088%     19825\n"
              "b.bmp\n"
              "        15   75%                1\n"
              "season   2 games\n"
              "   1926900   59.02007%      19826\n"
              "\n"}),
    [](const auto& test) { return std::to_string(test.param.columns) + "Columns"; });

}  // namespace
