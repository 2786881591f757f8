// All console handling of the program. Text goes out through the C library's
// streams, which start up faster than the C++ ones. On Windows a console is
// written and read in UTF-16, so that names in any language show and reach
// the program intact. The POSIX key wait switches the terminal to one-byte
// raw input and restores the saved mode on every way out.
#include "platform/console.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "platform/program.h"
#include "platform/utf.h"

#ifdef _WIN32
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

int output_errno = 0;  // of the first text for standard output that did not reach it
bool lost = false;     // a line for standard error that did not

void failed(std::FILE* stream, int error) {
  if (stream != stdout) {
    lost = true;
  } else if (!output_errno) {
    output_errno = error ? error : EIO;
  }
}

void put(std::FILE* stream, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) failed(stream, errno);
}

// Lines for standard error, held until the picture they are about is told,
// so that a season's messages take a write a picture at most.
std::string pending;
// Past this much the lines go out at once.
constexpr std::size_t most_pending = 1 << 16;

void put_error(const std::string& text);
bool outputs_meet();
void flush_output();

// What standard output buffers goes out, before the program reads, waits or
// writes elsewhere.
void flush_output() {
  if (std::fflush(stdout) != 0) failed(stdout, errno);
}

// Units of typed text, bytes or UTF-16, taken a block at a time as the
// system hands them over: a line from a terminal, what has arrived from a
// pipe. `fill` puts up to n units in the buffer and says how many, 0 at the
// end.
template <typename Unit, typename Fill>
class Typed {
 public:
  explicit Typed(Fill fill) : fill_(fill) {}

  int next() {
    if (at_ == held_) {
      at_ = 0;
      held_ = ended_ ? 0 : fill_(units_, sizeof units_ / sizeof units_[0]);
      ended_ = held_ == 0;
      if (ended_) return EOF;
    }
    return units_[at_++];
  }

 private:
  Fill fill_;
  Unit units_[4096];
  std::size_t at_ = 0, held_ = 0;
  bool ended_ = false;
};

// Collects the line from its first word on; false when that word grows past
// limit units, white space before it included, so that no input, however
// long, is read to its end. The rest of the line is taken as far as the
// limit, and *cut tells when it went on past it; what follows stays unread.
template <typename Unit, typename Fill, typename Char>
bool collect_line(Typed<Unit, Fill>& in, std::basic_string<Char>& line, std::size_t limit,
                  bool* cut) {
  std::size_t taken = 0;
  int c;
  for (c = in.next(); c != EOF && is_space(c); c = in.next()) {
    if (++taken > limit) return false;
  }
  for (; c != EOF && !is_space(c); c = in.next(), ++taken) {
    if (taken == limit) return false;
    line += static_cast<Char>(c);
  }
  for (; c != EOF && c != '\n'; c = in.next(), ++taken) {
    if (taken == limit) {
      *cut = true;
      break;
    }
    line += static_cast<Char>(c);
  }
  return true;
}

// Collects the line from standard input when it is a file or a pipe.
bool collect_bytes(std::string& line, std::size_t limit, bool* cut) {
  const auto fill = [](unsigned char* buffer, std::size_t n) -> std::size_t {
    const long got = read_some(0, buffer, n);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  };
  Typed<unsigned char, decltype(fill)> in(fill);
  return collect_line(in, line, limit, cut);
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

void put_console(HANDLE h, std::FILE* stream, const std::string& text) {
  const std::wstring units = wide(text);
  DWORD written = 0;
  if (!WriteConsoleW(h, units.data(), static_cast<DWORD>(units.size()), &written, nullptr) ||
      written != units.size())
    failed(stream, EIO);
}

}  // namespace

void setup_console() {
  for (int fd = 0; fd <= 2; ++fd) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle != -1 && handle != -2) continue;
    const int null = _open("NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
    if (null >= 0 && null != fd) {
      _dup2(null, fd);
      _close(null);
    }
  }
}

int terminal_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  const HANDLE h = console(STD_OUTPUT_HANDLE);
  if (!h || !GetConsoleScreenBufferInfo(h, &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void say(const std::string& text) {
  flush_messages();
  if (const HANDLE h = console(STD_OUTPUT_HANDLE))
    put_console(h, stdout, text);
  else
    put(stdout, text);
}

namespace {

void put_error(const std::string& text) {
  if (const HANDLE h = console(STD_ERROR_HANDLE)) {
    put_console(h, stderr, text);
  } else {
    put(stderr, text);
    if (std::fflush(stderr) != 0) failed(stderr, errno);
  }
}

// Where the two outputs may be one file, pipe or console: always taken to
// be, which costs a flush of standard output a picture at most.
bool outputs_meet() {
  return true;
}

}  // namespace

bool read_line(std::string& line, std::size_t limit, bool* cut) {
  line.clear();
  *cut = false;
  flush_messages();
  flush_output();
  const HANDLE in = console(STD_INPUT_HANDLE);
  if (!in) {
    std::string bytes;
    const bool whole = collect_bytes(bytes, limit, cut);
    line = name_from_bytes(bytes);
    return whole;
  }
  // The console hands over whole lines in UTF-16; Ctrl-Z ends the input, as
  // the C library reads it.
  const auto fill = [in](wchar_t* buffer, std::size_t n) -> std::size_t {
    DWORD got = 0;
    if (!ReadConsoleW(in, buffer, static_cast<DWORD>(n), &got, nullptr)) return 0;
    for (DWORD i = 0; i < got; ++i) {
      if (buffer[i] == 0x1a) return i;
    }
    return got;
  };
  Typed<wchar_t, decltype(fill)> typed_in(fill);
  std::wstring typed;
  const bool whole = collect_line(typed_in, typed, limit, cut);
  line = narrow(typed);
  // In UTF-8 the line may grow past the limit: its first word is what must
  // fit.
  if (line.size() > limit) {
    *cut = true;
    const std::size_t space = line.find_first_of(" \t\n\v\f\r");
    line.resize(space == std::string::npos ? line.size() : space);
  }
  return whole && line.size() <= limit;
}

void wait_key() {
  flush_messages();
  flush_output();
  const HANDLE in = console(STD_INPUT_HANDLE);
  if (!in) return;
  // Keys typed ahead while the program worked are dropped here.
  FlushConsoleInputBuffer(in);
  _getch();
  if (const HANDLE out = console(STD_OUTPUT_HANDLE))
    put_console(out, stdout, "\n");  // for the prompt after
}

#else

void setup_console() {
  // One call tells which of the three are closed: poll marks them invalid.
  pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  if (poll(standard, 3, 0) < 0) return;
  for (int fd = 0; fd <= 2; ++fd) {
    if (!(standard[fd].revents & POLLNVAL)) continue;
    const int null = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  // Elsewhere the text is written when it must be seen: before the program
  // reads or waits, before a message on standard error, and at the end.
  static char buffer[4096];
  if (isatty(STDOUT_FILENO))
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  else
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

int terminal_columns() {
  winsize size{};
  if (!isatty(STDOUT_FILENO)) return 0;
  // A terminal that does not say its width has the usual one.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

void say(const std::string& text) {
  flush_messages();
  put(stdout, text);
}

namespace {

void put_error(const std::string& text) {
  put(stderr, text);
}

// Whether the two outputs are one file, pipe or terminal, where each
// message must stand where it was written: asked once.
bool outputs_meet() {
  static const bool meet = [] {
    struct stat out {
    }, err{};
    return fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0 ||
           (out.st_dev == err.st_dev && out.st_ino == err.st_ino);
  }();
  return meet;
}

}  // namespace

bool read_line(std::string& line, std::size_t limit, bool* cut) {
  line.clear();
  *cut = false;
  flush_messages();
  flush_output();  // the prompt
  return collect_bytes(line, limit, cut);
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
  flush_messages();
  flush_output();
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
    // The shell's prompt then starts a line of its own.
    if (isatty(STDOUT_FILENO)) put(stdout, "\n");
  }
  for (int sig : ending_signals) std::signal(sig, SIG_DFL);
}

#endif

void warn(const std::string& line) {
  pending += line + "\n";
  if (pending.size() > most_pending) flush_messages();
}

// Where both outputs go to one place, what standard output holds goes
// before the lines after it.
void flush_messages() {
  if (pending.empty()) return;
  if (outputs_meet()) flush_output();
  const std::string lines = std::move(pending);
  pending.clear();
  put_error(lines);
}

int output_error() {
  flush_messages();
  flush_output();
  return output_errno;
}

bool warnings_lost() {
  return lost;
}
