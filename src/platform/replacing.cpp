// Replacing a file whole: the new file's short name beside the old one, its
// bytes, the old one's state looked at again just before the rename, and the
// new file removed by whatever ends the run on the way. Windows' interfaces
// are the wide-character ones, POSIX elsewhere.
#include "platform/replacing.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

bool same_state(const FileState& a, const FileState& b) {
  return a.exists == b.exists && a.folder == b.folder && a.mode == b.mode && a.device == b.device &&
         a.inode == b.inode && a.size == b.size && a.modified == b.modified;
}

namespace {

// The folder part of a path, with its separator: where the new file goes.
std::string folder_of(const std::string& path) {
#ifdef _WIN32
  const std::size_t end = path.find_last_of("\\/:");
#else
  const std::size_t end = path.rfind('/');
#endif
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// A short name no other run picks at the same time: whatever the old file's
// name, the new one's fits beside it.
std::string temporary_name(const std::string& folder, unsigned attempt) {
  static std::uint64_t state = 0;
  if (state == 0) {
#ifdef _WIN32
    const std::uint64_t process = GetCurrentProcessId();
#else
    const std::uint64_t process = static_cast<std::uint64_t>(getpid());
#endif
    state =
        process << 32 ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        reinterpret_cast<std::uintptr_t>(&state);
  }
  // splitmix64, one step a name
  std::uint64_t z = (state += 0x9e3779b97f4a7c15u + attempt);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  const char* const letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".zaq-";
  for (int i = 0; i < 6; ++i, z /= 36) name += letters[z % 36];
  return folder + name + ".tmp";
}

}  // namespace

#ifdef _WIN32

namespace {

int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

// The new file being written, which the console's interrupt and close
// events remove; the lock keeps them from it while it takes the old one's
// place.
CRITICAL_SECTION guard;
INIT_ONCE guard_made = INIT_ONCE_STATIC_INIT;
std::wstring* pending = nullptr;

BOOL CALLBACK make_guard(PINIT_ONCE, PVOID, PVOID*) {
  InitializeCriticalSection(&guard);
  return TRUE;
}

// The lock is never left: the process ends here, as the system's own
// handler ends it after an interrupt, or after this one returns.
BOOL WINAPI on_console_event(DWORD event) {
  EnterCriticalSection(&guard);
  if (pending) DeleteFileW(pending->c_str());
  pending = nullptr;
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

// With the events held off.
void arm(const std::string& path) {
  pending = new std::wstring(wide(path));
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

// Runs `f` with the events held off.
template <typename F>
void hold_off(F f) {
  InitOnceExecuteOnce(&guard_made, make_guard, nullptr, nullptr);
  EnterCriticalSection(&guard);
  f();
  LeaveCriticalSection(&guard);
}

// Runs `last` (the rename, or the removal) with the events held off, then
// forgets the new file.
template <typename Last>
void disarm_after(Last last) {
  EnterCriticalSection(&guard);
  last();
  delete pending;
  pending = nullptr;
  LeaveCriticalSection(&guard);
  SetConsoleCtrlHandler(on_console_event, FALSE);
}

int create_new(const std::string& path) {
  // Shared for deleting, so that an event can remove it while it is open.
  const HANDLE h =
      CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errno_of(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    DeleteFileW(wide(path).c_str());
    errno = EMFILE;
  }
  return fd;
}

long write_some(int fd, const char* bytes, std::size_t n) {
  return _write(fd, bytes, static_cast<unsigned>(n));
}

// The file's position is left at its end, where the next write goes.
long write_some_at(int fd, std::int64_t pos, const char* bytes, std::size_t n) {
  if (_lseeki64(fd, pos, SEEK_SET) < 0) return -1;
  const long k = _write(fd, bytes, static_cast<unsigned>(n));
  if (_lseeki64(fd, 0, SEEK_END) < 0) return -1;
  return k;
}

bool sync(int fd) {
  return _commit(fd) == 0;
}

// A file open in another program, as a workbook is in a spreadsheet,
// cannot be replaced: the rename fails, and the old file stays.
bool rename_over(const std::string& from, const std::string& to) {
  if (MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  errno = errno_of(GetLastError());
  return false;
}

void remove_file(const std::string& path) {
  _wunlink(wide(path).c_str());
}

}  // namespace

std::string linked_file(const std::string& path) {
  return path;
}

FileState file_state(const std::string& path) {
  FileState s;
  const std::wstring name = wide(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return s;
  s.exists = true;
  s.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  s.read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  s.size = std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
  s.modified = static_cast<std::int64_t>(std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 |
                                         data.ftLastWriteTime.dwLowDateTime);
  if (s.folder) return s;
  // Replacing it takes the right to delete it, which a program that holds
  // it open may share with nobody.
  const HANDLE h = CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    s.held_open = GetLastError() == ERROR_SHARING_VIOLATION;
    return s;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(h, &info)) {
    s.device = info.dwVolumeSerialNumber;
    s.inode = std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
  }
  CloseHandle(h);
  return s;
}

#else

namespace {

// What ends a run, and would leave the new file behind: an interrupt, the
// terminal closed, a termination, and a pipe that standard error went to
// closed. A signal that was ignored at the start stays ignored.
const int ending[] = {SIGHUP, SIGINT, SIGTERM, SIGPIPE};
char* pending = nullptr;  // the new file's path, for the handler
volatile std::sig_atomic_t armed = 0;
bool handled[sizeof ending / sizeof ending[0]] = {};

extern "C" void remove_and_end(int sig) {
  if (armed) unlink(pending);
  armed = 0;
  std::signal(sig, SIG_DFL);
  std::raise(sig);  // delivered, and the run ended, once this returns
}

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : ending) sigaddset(&set, sig);
  return set;
}

void arm(const std::string& path) {
  if (pending) return;  // one new file at a time is guarded
  pending = new char[path.size() + 1];
  path.copy(pending, path.size());
  pending[path.size()] = '\0';
  armed = 1;
  for (std::size_t i = 0; i < sizeof ending / sizeof ending[0]; ++i) {
    struct sigaction now {
    }, before{};
    now.sa_handler = remove_and_end;
    sigemptyset(&now.sa_mask);
    if (sigaction(ending[i], nullptr, &before) != 0 || before.sa_handler != SIG_DFL) continue;
    handled[i] = sigaction(ending[i], &now, nullptr) == 0;
  }
}

// Runs `f` with the signals held off until it is done.
template <typename F>
void hold_off(F f) {
  const sigset_t set = ending_set();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  f();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

template <typename Last>
void disarm_after(Last last) {
  const sigset_t set = ending_set();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  last();
  armed = 0;
  for (std::size_t i = 0; i < sizeof ending / sizeof ending[0]; ++i) {
    if (handled[i]) std::signal(ending[i], SIG_DFL);
    handled[i] = false;
  }
  delete[] pending;
  pending = nullptr;
  // A signal that came meanwhile now takes its own course.
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

int create_new(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long write_some(int fd, const char* bytes, std::size_t n) {
  for (;;) {
    const ssize_t r = ::write(fd, bytes, n);
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

long write_some_at(int fd, std::int64_t pos, const char* bytes, std::size_t n) {
  for (;;) {
    const ssize_t r = pwrite(fd, bytes, n, static_cast<off_t>(pos));
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

bool sync(int fd) {
  // A file system that cannot sync (a pipe's, some network ones') has
  // nothing to sync.
  return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

bool rename_over(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

}  // namespace

std::string linked_file(const std::string& path) {
  std::string file = path;
  // As many links as the system itself follows; a loop ends there, and its
  // file is then one that cannot be written.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                       '\0');
    const ssize_t n = readlink(file.c_str(), &target[0], target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
    target.resize(static_cast<std::size_t>(n));
    file = target[0] == '/' ? target : folder_of(file) + target;
  }
  return file;
}

FileState file_state(const std::string& path) {
  FileState s;
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return s;
  s.exists = true;
  s.folder = S_ISDIR(status.st_mode);
  s.mode = static_cast<unsigned>(status.st_mode & 07777);
  // No one may write it, or this user may not: root's power to write it
  // anyway is no reason to.
  s.read_only = (status.st_mode & 0222) == 0 ||
                (access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
  s.device = static_cast<std::uint64_t>(status.st_dev);
  s.inode = static_cast<std::uint64_t>(status.st_ino);
  s.size = static_cast<std::uint64_t>(status.st_size);
  s.modified =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return s;
}

#endif

ReplacingFile::ReplacingFile(std::string path, FileState was) : path_(std::move(path)), was_(was) {
  const std::string folder = folder_of(path_);
  // Nothing ends the run between the new file's making and its guard.
  hold_off([&] {
    for (unsigned k = 0; fd_ < 0 && k < 100; ++k) {
      temporary_ = temporary_name(folder, k);
      fd_ = create_new(temporary_);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) error_ = errno;
    if (fd_ >= 0) arm(temporary_);
  });
  if (fd_ < 0) return;
#ifndef _WIN32
  // The old file's permissions, as far as this user may give them.
  if (was_.exists && fchmod(fd_, static_cast<mode_t>(was_.mode)) != 0) error_ = errno;
#endif
}

ReplacingFile::~ReplacingFile() {
  if (fd_ < 0) return;
  disarm_after([this] {
#ifdef _WIN32
    _close(fd_);
#else
    close(fd_);
#endif
    remove_file(temporary_);
  });
}

bool ReplacingFile::write(const char* bytes, std::size_t n) {
  while (!error_ && n) {
    const long k = write_some(fd_, bytes, n);
    if (k <= 0) {
      error_ = k < 0 ? errno : EIO;
      break;
    }
    bytes += k;
    n -= static_cast<std::size_t>(k);
  }
  return !error_;
}

bool ReplacingFile::write_at(std::int64_t pos, const char* bytes, std::size_t n) {
  while (!error_ && n) {
    const long k = write_some_at(fd_, pos, bytes, n);
    if (k <= 0) {
      error_ = k < 0 ? errno : EIO;
      break;
    }
    bytes += k;
    pos += k;
    n -= static_cast<std::size_t>(k);
  }
  return !error_;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return false;
  if (!error_ && !sync(fd_)) error_ = errno;
  disarm_after([this] {
#ifdef _WIN32
    if (_close(fd_) != 0 && !error_) error_ = errno;
#else
    if (close(fd_) != 0 && !error_) error_ = errno;
#endif
    fd_ = -1;
    // Another program may have written the old file meanwhile, or put
    // another there: that is left alone.
    changed_ = !error_ && !same_state(file_state(path_), was_);
    if (changed_) error_ = EEXIST;
    if (!error_ && !rename_over(temporary_, path_)) error_ = errno;
    if (error_) remove_file(temporary_);
  });
  return !error_;
}
