// The operating system's side of files: the wide-character interfaces on
// Windows, POSIX elsewhere.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>

#include "platform/names.h"
#include "platform/utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

// Gives a descriptor or -1 with errno, as the POSIX one does. _O_BINARY keeps the runtime from
// turning CR LF into LF and from ending the file at a Ctrl-Z byte.
int os_open(const std::string& path) {
  const std::wstring name = wide(path);
  const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
  // The runtime reports a folder as EACCES, just like a file this user may not read; the
  // attributes tell the two apart, and EACCES stands where they cannot be had.
  if (fd < 0 && errno == EACCES) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      errno = EISDIR;
  }
  return fd;
}

long os_read_some(int fd, unsigned char* buffer, std::size_t n) {
  return _read(fd, buffer, static_cast<unsigned>(n));
}

// Seeks and then reads, so the descriptor's position moves and a later os_read_some goes on from
// there; the POSIX one leaves the position alone.
long os_read_once_at(int fd, std::int64_t pos, unsigned char* buffer, std::size_t n) {
  if (_lseeki64(fd, pos, SEEK_SET) < 0) return -1;
  return _read(fd, buffer, static_cast<unsigned>(n));
}

int os_close(int fd) {
  return _close(fd);
}

std::int64_t os_file_size(int fd) {
  struct _stati64 status;
  return _fstati64(fd, &status) == 0 ? status.st_size : -1;
}

PathKind os_path_kind(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::none;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file;
}

FileKind os_file_kind(int fd, std::int64_t* size) {
  struct _stati64 status;
  if (_fstati64(fd, &status) != 0) return FileKind::other;
  if (size) *size = status.st_size;
  if ((status.st_mode & _S_IFMT) == _S_IFDIR) return FileKind::directory;
  return (status.st_mode & _S_IFMT) == _S_IFREG ? FileKind::regular : FileKind::other;
}

// Windows has no FIFOs, and a folder's links are left to the system.
bool os_list(const std::string& folder, std::vector<std::string>& names,
             std::vector<std::string>*) {
  // The pattern takes in every entry, and find_files drops the folders.
  return find_files(path_in(folder, "*"), names);
}

}  // namespace

// Appends bare names, without the pattern's folder, in the order the system finds them; sorting is
// the caller's part.
bool find_files(const std::string& pattern, std::vector<std::string>& names) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(wide(pattern).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;  // nothing matches
    // Callers read errno, which the Windows call does not set; whatever has no closer match
    // becomes EACCES.
    errno = error == ERROR_PATH_NOT_FOUND ? ENOENT : error == ERROR_DIRECTORY ? ENOTDIR : EACCES;
    return false;
  }
  // The search's opening has already filled in the first entry, so it is used before the next is
  // asked for.
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

#else

namespace {

// O_NONBLOCK stays on the descriptor after the open: reading a pipe that is empty but still has a
// writer fails with EAGAIN instead of waiting. Regular files are read as usual.
int os_open(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

long os_read_some(int fd, unsigned char* buffer, std::size_t n) {
  // A signal that arrives before any byte is read gives EINTR, which is no failure of the file, so
  // the read is tried again.
  for (;;) {
    const ssize_t r = read(fd, buffer, n);
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

long os_read_once_at(int fd, std::int64_t pos, unsigned char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t r = pread(fd, buffer, n, static_cast<off_t>(pos));
    if (r >= 0 || errno != EINTR) return static_cast<long>(r);
  }
}

int os_close(int fd) {
  return close(fd);
}

std::int64_t os_file_size(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : -1;
}

// stat follows links, so a link counts as what it leads to, and one that leads nowhere gives none.
PathKind os_path_kind(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return PathKind::none;
  if (S_ISREG(status.st_mode)) return PathKind::file;
  return S_ISDIR(status.st_mode) ? PathKind::folder : PathKind::other;
}

FileKind os_file_kind(int fd, std::int64_t* size) {
  struct stat status;
  if (fstat(fd, &status) != 0) return FileKind::other;
  if (size) *size = static_cast<std::int64_t>(status.st_size);
  if (S_ISDIR(status.st_mode)) return FileKind::directory;
  return S_ISREG(status.st_mode) ? FileKind::regular : FileKind::other;
}

bool os_list(const std::string& folder, std::vector<std::string>& names,
             std::vector<std::string>* others) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  // The listing says what most entries are; a link, or an entry of a file
  // system that does not say, is looked at. So is the first, once: a folder
  // that may be listed but not entered holds nothing that can be read,
  // which is for the player to hear.
  bool looked = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The first entry always falls through to stat; after it, a folder of 500 plain files needs no
    // further one where the file system gives types.
    if (looked && entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) {
      if (entry->d_type == DT_REG)
        names.push_back(name);
      else if (entry->d_type != DT_DIR && others)
        others->push_back(name);
      continue;
    }
    looked = true;
    struct stat status;
    if (stat(path_in(folder, name).c_str(), &status) != 0) {
      if (errno == EACCES) {
        closedir(dir);
        // closedir may change errno, and the caller is to see why the folder could not be read.
        errno = EACCES;
        return false;
      }
      if (others) others->push_back(name);  // a link to nothing, or a loop
      continue;
    }
    // The name kept is the link's own, though the type is its target's; a link to a folder is left
    // out like a folder.
    if (S_ISREG(status.st_mode))
      names.push_back(name);
    else if (!S_ISDIR(status.st_mode) && others)
      others->push_back(name);
  }
  closedir(dir);
  return true;
}

}  // namespace

#endif

// ---- Files -------------------------------------------------------------------

int open_descriptor(const std::string& path) {
  return os_open(path);
}

long read_some(int fd, unsigned char* buffer, std::size_t n) {
  return os_read_some(fd, buffer, n);
}

// The result is dropped: these descriptors only read, so no written data can be lost here.
void close_descriptor(int fd) {
  os_close(fd);
}

std::int64_t file_size(int fd) {
  return os_file_size(fd);
}

FileKind file_kind(int fd, std::int64_t* size) {
  return os_file_kind(fd, size);
}

bool list_files(const std::string& folder, std::vector<std::string>& names,
                std::vector<std::string>* others) {
  // os_list only appends, so names from an earlier call would stay. After a failure the lists may
  // hold a part, unsorted.
  names.clear();
  if (others) others->clear();
  if (!os_list(folder, names, others)) return false;
  // Names equal but for leading zeros still get a fixed order: "game07.bmp" comes before
  // "game7.bmp", whichever the system listed first.
  std::sort(names.begin(), names.end(), before_in_explorer);
  if (others) std::sort(others->begin(), others->end(), before_in_explorer);
  return true;
}

PathKind path_kind(const std::string& path) {
  return os_path_kind(path);
}

// A read may stop short of what the file holds; only the end stops it here.
long read_at(int fd, std::int64_t pos, unsigned char* buffer, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    // With n = 10 and a first read of 6, the second asks for 4 bytes at pos + 6 and puts them at
    // buffer + 6.
    const long r = os_read_once_at(fd, pos + static_cast<std::int64_t>(got), buffer + got, n - got);
    // An error after some bytes fails the whole read; the count so far is not told.
    if (r < 0) return -1;
    // At the end of the file got stops growing, and without this the loop would never finish.
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<long>(got);
}
