// All console handling of the program. Text goes out through the C library's
// streams, which start up faster than the C++ ones. On Windows a console is
// written and read in UTF-16, so that names in any language show and reach
// the program intact. The POSIX key wait switches the terminal to one-byte
// raw input and restores the saved mode on every way out.
#include "console.h"

#include <cstdio>

#include "text.h"

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>

#include "system.h"
#else
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace {

void put(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Collects the word from a source of bytes or UTF-16 units, which gives EOF
// at the end; false when the word grows past limit units.
template <typename Unit, typename Next>
bool collect_word(Next next, std::basic_string<Unit>& word, std::size_t limit) {
  int c;
  do c = next();
  while (c != EOF && is_space(c));
  for (; c != EOF && !is_space(c); c = next()) {
    if (word.size() == limit) return false;
    word += static_cast<Unit>(c);
  }
  return true;
}

}  // namespace

#ifdef _WIN32

namespace {

// A console, as opposed to a file, a pipe or the NUL device.
HANDLE console(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : nullptr;
}

void put_console(HANDLE h, const std::string& text) {
  const std::wstring units = wide(text);
  DWORD written;
  WriteConsoleW(h, units.data(), static_cast<DWORD>(units.size()), &written, nullptr);
}

}  // namespace

void setup_console() {}

void say(const std::string& text) {
  if (const HANDLE h = console(STD_OUTPUT_HANDLE))
    put_console(h, text);
  else
    put(stdout, text);
}

void warn(const std::string& line) {
  std::fflush(stdout);
  if (const HANDLE h = console(STD_ERROR_HANDLE))
    put_console(h, line + "\n");
  else
    put(stderr, line + "\n");
}

bool read_word(std::string& word, std::size_t limit) {
  word.clear();
  std::fflush(stdout);
  const HANDLE in = console(STD_INPUT_HANDLE);
  if (!in) {
    std::string bytes;
    const bool whole = collect_word([] { return std::getc(stdin); }, bytes, limit);
    word = name_from_bytes(bytes);
    return whole;
  }
  // The console hands over whole lines in UTF-16; Ctrl-Z ends the input, as
  // the C library reads it.
  wchar_t units[512];
  DWORD n = 0, i = 0;
  const auto next = [&]() -> int {
    if (i == n) {
      i = 0;
      if (!ReadConsoleW(in, units, sizeof units / sizeof units[0], &n, nullptr)) n = 0;
      if (n == 0) return EOF;
    }
    const wchar_t u = units[i++];
    return u == 0x1a ? EOF : u;
  };
  std::wstring typed;
  const bool whole = collect_word(next, typed, limit);
  word = narrow(typed);
  return whole && word.size() <= limit;
}

void wait_key() {
  std::fflush(stdout);
  const HANDLE in = console(STD_INPUT_HANDLE);
  if (!in) return;
  // Keys typed ahead while the program worked are dropped here.
  FlushConsoleInputBuffer(in);
  _getch();
}

#else

void setup_console() {
  // Elsewhere the text is written when it must be seen: before the program
  // reads or waits, before a message on standard error, and at the end.
  static char buffer[4096];
  if (isatty(STDOUT_FILENO))
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  else
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void say(const std::string& text) {
  put(stdout, text);
}

void warn(const std::string& line) {
  std::fflush(stdout);
  put(stderr, line + "\n");
}

bool read_word(std::string& word, std::size_t limit) {
  word.clear();
  std::fflush(stdout);  // the prompt
  // A terminal hands over a line at a time, a pipe what has arrived; what
  // follows the word in the block stays unread, like the rest of the line.
  unsigned char block[4096];
  std::size_t at = 0, held = 0;
  const auto next = [&]() -> int {
    if (at == held) {
      ssize_t n;
      while ((n = read(STDIN_FILENO, block, sizeof block)) < 0 && errno == EINTR) {
      }
      if (n <= 0) return EOF;
      at = 0, held = static_cast<std::size_t>(n);
    }
    return block[at++];
  };
  return collect_word(next, word, limit);
}

namespace {

termios saved;  // the terminal's mode before the wait

// A signal that ends the program during the wait must not leave the terminal
// without echo.
void restore_and_reraise(int sig) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

const int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

void wait_key() {
  std::fflush(stdout);
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ISIG, Ctrl-C is a key like any other and cannot leave the mode set.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  for (int sig : ending_signals) std::signal(sig, restore_and_reraise);
  // TCSAFLUSH drops what was typed ahead; the rest of the typed line is in the
  // stream's buffer and is never read again.
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) {
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    // Flushing again drops the rest of a key that sends several bytes, such
    // as an arrow, instead of leaving it for the shell.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  }
  for (int sig : ending_signals) std::signal(sig, SIG_DFL);
}

#endif
