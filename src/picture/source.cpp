// The byte sources: a file through the platform's descriptors, and bytes in
// memory.
#include "picture/source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

// Serves bytes by absolute position, so reads may come in any order and no cursor is shared
// between them. A file source settles in its constructor whether it can be read, leaving either an
// open descriptor or a fault. A memory source instead normalises its pieces once, and its reads
// and views rely on that order. It keeps only pointers, so the caller's bytes must outlive it. The
// base view offers nothing, which sends callers to read_at.
const unsigned char* Source::view(std::int64_t, std::size_t) const {
  return nullptr;
}

// ---- A file ----------------------------------------------------------------

FileSource::FileSource(const std::string& path) {
  fd_ = open_descriptor(path);
  if (fd_ < 0) {
    error = errno;
    // A folder may be refused by the open itself or only by the kind check below; both end as
    // cannot_read with EISDIR.
    fault = error == EISDIR ? Fault::cannot_read : Fault::cannot_open;
    return;
  }
  // A FIFO or a device would keep the reader waiting, and its bytes do not
  // stay at their positions.
  switch (file_kind(fd_, &size_)) {
    case FileKind::regular:
      return;
    case FileKind::directory:
      fault = Fault::cannot_read;
      error = EISDIR;
      break;
    case FileKind::other:
      fault = Fault::not_regular;
      break;
  }
  close_descriptor(fd_);
  // Keeps the destructor from closing the descriptor twice, and makes later reads fail with EBADF.
  fd_ = -1;
}

FileSource::~FileSource() {
  if (fd_ >= 0) close_descriptor(fd_);
}

long FileSource::read_at(std::int64_t pos, unsigned char* buffer, std::size_t n) {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  return ::read_at(fd_, pos, buffer, n);
}

// ---- Bytes in memory ---------------------------------------------------------

MemorySource::MemorySource(const unsigned char* bytes, std::size_t size)
    : MemorySource(static_cast<std::int64_t>(size), {{0, bytes, size}}) {}

MemorySource::MemorySource(std::int64_t size, std::vector<Piece> pieces)
    : size_(size < 0 ? 0 : size) {
  // Each piece is cut to the file and to where the one before it ends.
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return a.at < b.at; });
  std::int64_t end = 0;
  for (Piece p : pieces) {
    if (!p.bytes || p.at < 0) continue;
    // With end at 10, a piece at 6 of 8 bytes loses its first 4 and becomes 4 bytes at 10; one of
    // 4 bytes or fewer is dropped whole.
    if (p.at < end) {
      const std::int64_t skip = end - p.at;
      if (static_cast<std::uint64_t>(skip) >= p.size) continue;
      p.at = end;
      p.bytes += skip;
      p.size -= static_cast<std::size_t>(skip);
    }
    if (p.at >= size_) break;
    p.size = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(p.size), size_ - p.at));
    if (p.size == 0) continue;
    pieces_.push_back(p);
    end = p.at + static_cast<std::int64_t>(p.size);
  }
}

long MemorySource::read_at(std::int64_t pos, unsigned char* buffer, std::size_t n) {
  if (pos < 0) {
    errno = EINVAL;
    return -1;
  }
  if (pos >= size_) return 0;
  const std::size_t k =
      static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - pos));
  // Gaps between pieces count as bytes read, so they must be zeroed before the pieces are laid
  // over them.
  std::memset(buffer, 0, k);
  const std::int64_t end = pos + static_cast<std::int64_t>(k);
  for (const Piece& p : pieces_) {
    const std::int64_t from = std::max(pos, p.at);
    const std::int64_t to = std::min(end, p.at + static_cast<std::int64_t>(p.size));
    if (from < to)
      std::memcpy(buffer + (from - pos), p.bytes + (from - p.at),
                  static_cast<std::size_t>(to - from));
  }
  return static_cast<long>(k);
}

const unsigned char* MemorySource::view(std::int64_t pos, std::size_t n) const {
  for (const Piece& p : pieces_) {
    // The range must lie within a single piece, even where two adjoin. Testing the offset first
    // keeps the unsigned subtraction from wrapping.
    if (pos >= p.at && pos - p.at <= static_cast<std::int64_t>(p.size) &&
        n <= p.size - static_cast<std::size_t>(pos - p.at))
      return p.bytes + (pos - p.at);
  }
  return nullptr;
}
