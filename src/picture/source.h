// Where a picture's bytes come from: a file opened by its name, or bytes the
// program holds already, whole or in pieces. The readers ask for bytes at a
// position and never care which it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Source {
 public:
  virtual ~Source() = default;

  // The size in bytes; -1 when the system does not say.
  virtual std::int64_t size() const = 0;

  // Reads up to n bytes from position pos: the count read, which is less
  // than n only at the end, or -1 and errno on failure.
  virtual long read_at(std::int64_t pos, unsigned char* buffer, std::size_t n) = 0;

  // The n bytes from pos where they stand in memory already and need no
  // copy; nullptr where they do not.
  virtual const unsigned char* view(std::int64_t pos, std::size_t n) const;
};

// Why a picture's file gives no bytes to read: it cannot be opened or read,
// or is no regular file.
enum class Fault { none, cannot_open, cannot_read, not_regular };

// A file opened by its name for reading every byte untranslated. Only a
// regular file's bytes stay put to be read at their positions; a folder, a
// FIFO or a device is refused at the open, and never waited for.
class FileSource : public Source {
 public:
  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::int64_t size() const override { return size_; }
  long read_at(std::int64_t pos, unsigned char* buffer, std::size_t n) override;

  Fault fault = Fault::none;
  int error = 0;  // errno of a failed open

 private:
  int fd_ = -1;
  std::int64_t size_ = -1;
};

// Bytes in memory, in pieces of a file of `size` bytes, each piece where it
// stands in the file; the bytes between them read as 0, as the page hands
// over only the parts of a file that its reading takes.
struct Piece {
  std::int64_t at;
  const unsigned char* bytes;
  std::size_t size;
};

class MemorySource : public Source {
 public:
  MemorySource(const unsigned char* bytes, std::size_t size);
  MemorySource(std::int64_t size, std::vector<Piece> pieces);

  std::int64_t size() const override { return size_; }
  long read_at(std::int64_t pos, unsigned char* buffer, std::size_t n) override;
  const unsigned char* view(std::int64_t pos, std::size_t n) const override;

 private:
  std::int64_t size_;
  std::vector<Piece> pieces_;  // in the order of their positions, none overlapping
};

// A part of a file, [from, to): what reading it takes of it.
struct Range {
  std::int64_t from, to;
};
