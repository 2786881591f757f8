// The zip format's local headers, central directory and end record, by
// PKWARE's APPNOTE, for files stored without compression.
#include "writers/zip.h"

#include <algorithm>
#include <utility>

#include "bytes/bytes.h"
#include "bytes/crc32.h"
#include "platform/files.h"

namespace {

void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8 & 0xff);
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// 1980-01-01 00:00, the format's first day: no file here has a date.
constexpr std::uint32_t dos_time = 0, dos_date = 1 << 5 | 1;

// What a local header and its central directory entry share, from the
// version needed on to the name's length.
std::string common(const std::string& name, std::uint32_t crc, std::uint64_t size) {
  std::string out;
  put16(out, 10);      // version needed: 1.0, stored
  put16(out, 0x0800);  // flags: the name is UTF-8
  put16(out, 0);       // method: stored
  put16(out, dos_time);
  put16(out, dos_date);
  put32(out, crc);
  put32(out, static_cast<std::uint32_t>(size));  // compressed
  put32(out, static_cast<std::uint32_t>(size));  // uncompressed
  put16(out, static_cast<std::uint32_t>(name.size()));
  put16(out, 0);  // extra field
  return out;
}

// Bytes are handed to the sink in pieces of this size.
constexpr std::size_t piece = 64 * 1024;

}  // namespace

bool StringSink::write(const char* b, std::size_t n) {
  bytes.append(b, n);
  return true;
}

bool StringSink::write_at(std::uint64_t at, const char* b, std::size_t n) {
  if (at > bytes.size() || n > bytes.size() - at) return false;
  bytes.replace(static_cast<std::size_t>(at), n, b, n);
  return true;
}

ZipWriter::ZipWriter(Sink& sink, std::uint64_t limit) : sink_(sink), limit_(limit) {}

void ZipWriter::put(const std::string& bytes) {
  if (too_large_) return;
  if (bytes.size() > limit_ - written_ - buffer_.size()) {
    too_large_ = true;
    return;
  }
  buffer_ += bytes;
  if (buffer_.size() >= piece) flush();
}

void ZipWriter::flush() {
  if (!failed_ && !sink_.write(buffer_.data(), buffer_.size())) failed_ = true;
  written_ += buffer_.size();
  buffer_.clear();
}

void ZipWriter::begin(const std::string& name, std::size_t head) {
  Entry e;
  e.name = name;
  e.offset = written_ + buffer_.size();
  entries_.push_back(e);
  std::string header;
  put32(header, 0x04034b50);  // local file header, its sum and sizes given at the end
  header += common(name, 0, 0) + name + std::string(head, ' ');
  put(header);
  head_ = head;
  pieces_.clear();
}

void ZipWriter::add(const std::string& bytes) {
  if (pieces_.empty() || pieces_.back().region) pieces_.emplace_back();
  Piece& p = pieces_.back();
  p.crc = crc32(p.crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  p.size += bytes.size();
  put(bytes);
}

std::size_t ZipWriter::add_region(const std::string& bytes) {
  Piece p;
  p.region = true;
  p.at = written_ + buffer_.size();
  p.size = bytes.size();
  p.crc = crc32(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  pieces_.push_back(p);
  put(bytes);
  return pieces_.size() - 1;
}

void ZipWriter::rewrite(std::size_t region, const std::string& bytes) {
  Piece& p = pieces_[region];
  std::string room = bytes.substr(0, static_cast<std::size_t>(p.size));
  room.resize(static_cast<std::size_t>(p.size), ' ');
  p.crc = crc32(0, reinterpret_cast<const unsigned char*>(room.data()), room.size());
  if (too_large_ || failed_) return;
  // The buffer goes to the sink whole: a region is in one or the other.
  if (p.at >= written_)
    buffer_.replace(static_cast<std::size_t>(p.at - written_), room.size(), room);
  else
    failed_ = !sink_.write_at(p.at, room.data(), room.size());
}

void ZipWriter::end(const std::string& head) {
  Entry& e = entries_.back();
  const std::uint64_t start = e.offset + 30 + e.name.size();
  const std::uint64_t body = written_ + buffer_.size() - start - head_;
  e.size = head_ + body;
  std::uint32_t crc = crc32(0, reinterpret_cast<const unsigned char*>(head.data()), head.size());
  for (const Piece& p : pieces_) crc = crc32_combine(crc, p.crc, p.size);
  e.crc = crc;
  if (too_large_) return;
  flush();
  const std::string header = common(e.name, e.crc, e.size);
  const std::size_t given = std::min(head.size(), head_);
  if (!failed_ && (!sink_.write_at(start, head.data(), given) ||
                   !sink_.write_at(e.offset + 4, header.data(), header.size())))
    failed_ = true;
}

bool ZipWriter::finish() {
  const std::uint64_t at = written_ + buffer_.size();
  std::string directory;
  for (const Entry& e : entries_) {
    put32(directory, 0x02014b50);  // central directory entry
    put16(directory, 20);          // made by: version 2.0
    directory += common(e.name, e.crc, e.size);
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, static_cast<std::uint32_t>(e.offset));
    directory += e.name;
  }
  std::string end;
  put32(end, 0x06054b50);  // end of central directory
  put16(end, 0);           // this disk
  put16(end, 0);           // the directory's disk
  put16(end, static_cast<std::uint32_t>(entries_.size()));
  put16(end, static_cast<std::uint32_t>(entries_.size()));
  put32(end, static_cast<std::uint32_t>(directory.size()));
  put32(end, static_cast<std::uint32_t>(at));
  put16(end, 0);  // comment
  put(directory + end);
  if (!too_large_) flush();
  return !too_large_ && !failed_;
}

bool zip_stored(const std::vector<ZipEntry>& entries, std::string& archive, std::uint64_t limit) {
  StringSink sink;
  ZipWriter zip(sink, limit);
  for (const ZipEntry& e : entries) {
    zip.begin(e.name);
    zip.add(e.bytes);
    zip.end();
  }
  if (!zip.finish()) return false;
  archive = std::move(sink.bytes);
  return true;
}

bool zip_directory(const std::string& path, std::vector<ZipListing>& files) {
  files.clear();
  const int fd = open_descriptor(path);
  if (fd < 0) return false;
  const std::int64_t size = file_size(fd);
  // The end record stands last, after a comment of at most 65535 bytes.
  std::string tail(
      static_cast<std::size_t>(std::min<std::int64_t>(std::max<std::int64_t>(size, 0), 22 + 65535)),
      '\0');
  const auto bytes = [](std::string& s) { return reinterpret_cast<unsigned char*>(&s[0]); };
  bool read = size >= 22 && read_at(fd, size - static_cast<std::int64_t>(tail.size()), bytes(tail),
                                    tail.size()) == static_cast<long>(tail.size());
  std::string directory;
  if (read) {
    const std::size_t end = tail.rfind(std::string("PK\x05\x06", 4));
    read = end != std::string::npos && end + 22 <= tail.size();
    if (read) {
      const unsigned char* e = bytes(tail) + end;
      const std::uint32_t length = le32(e + 12), at = le32(e + 16);
      // A workbook's directory takes a few hundred bytes.
      read = length <= (1u << 20) && at + std::uint64_t{length} <= static_cast<std::uint64_t>(size);
      if (read) {
        directory.resize(length);
        read = read_at(fd, at, bytes(directory), length) == static_cast<long>(length);
      }
    }
  }
  close_descriptor(fd);
  for (std::size_t i = 0; read && i + 46 <= directory.size();) {
    const unsigned char* e = bytes(directory) + i;
    if (le32(e) != 0x02014b50) break;
    const std::size_t name = le16(e + 28), rest = std::size_t{le16(e + 30)} + le16(e + 32);
    if (i + 46 + name > directory.size()) break;
    files.push_back({directory.substr(i + 46, name), le16(e + 10), le32(e + 16), le32(e + 24)});
    i += 46 + name + rest;
  }
  return read;
}
