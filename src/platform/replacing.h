// A file written whole or not at all, in the place of the one there: the
// bytes go to a new file beside it, under a short name of its own, which
// takes the old one's place only when it has them all on the disk and the
// old one is still as it was found. A run ended meanwhile by a signal (an
// interrupt, the terminal closed, a pipe broken) or by the console window's
// closing removes the new file, and the old one stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What stands at a path, as far as replacing it goes.
struct FileState {
  bool exists = false;
  bool folder = false;     // a folder, not a file
  bool read_only = false;  // its permissions, or the read-only attribute, forbid writing it
  // Open in another program that lets no other replace it, as a spreadsheet
  // holds a workbook on Windows; never on other systems, which allow it.
  bool held_open = false;
  unsigned mode = 0;  // its permission bits, where the system has them
  // What tells whether it changed: the file, its size and when it was
  // written last.
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0;  // in nanoseconds, or the system's own units
};
bool same_state(const FileState& a, const FileState& b);

// The file a path stands for: the path itself, or, where it is a symbolic
// link, the file the link leads to (which need not stand yet), so that
// writing it leaves the link as it is.
std::string linked_file(const std::string& path);

// The state of the file at path, links followed.
FileState file_state(const std::string& path);

class ReplacingFile {
 public:
  // The new file for `path`, a file that links do not lead on from, which
  // was found in the state `was` and keeps its permissions.
  explicit ReplacingFile(std::string path, FileState was = {});
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False once anything failed, from the new file's making on; later calls
  // then do nothing.
  bool write(const char* bytes, std::size_t n);
  // Writes again bytes already written, from position pos.
  bool write_at(std::int64_t pos, const char* bytes, std::size_t n);
  // The new file takes the old one's place, unless the old one changed
  // since it was found: then the new one is removed and the old one stays.
  bool commit();
  // The errno of the first failure; EBUSY where another program holds the
  // old file open.
  int error() const { return error_; }
  // Whether the commit failed because the old file changed since it was found.
  bool changed() const { return changed_; }

 private:
  std::string path_, temporary_;
  FileState was_;
  int fd_ = -1;  // the new file, until it is closed
  int error_ = 0;
  bool changed_ = false;
};
