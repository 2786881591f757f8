// All terminal handling of the program. The POSIX wait switches the terminal
// to one-byte raw input and restores the saved mode on every way out.
#include "console.h"

#include <iostream>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace {

bool is_terminal(int fd) {
#ifdef _WIN32
  return _isatty(fd) != 0;
#else
  return isatty(fd) != 0;
#endif
}

}  // namespace

void setup_console() {
  if (is_terminal(1)) std::cout << std::unitbuf;
}

#ifdef _WIN32

void wait_key() {
  // NUL is a character device too, so _isatty alone would wait on it.
  DWORD mode;
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!is_terminal(_fileno(stdin)) || !GetConsoleMode(in, &mode)) return;
  // The rest of the typed line is in the C library's buffer, not the console's;
  // keys typed ahead while the program worked are dropped here.
  FlushConsoleInputBuffer(in);
  _getch();
}

#else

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
  if (!is_terminal(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return;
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
