// The zip format's local headers, central directory and end record, by
// PKWARE's APPNOTE, for files stored without compression.
#include "out/zip.h"

#include <algorithm>

#include "picture/bytes.h"
#include "picture/crc32.h"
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
// version needed on.
void put_common(std::string& out, const ZipEntry& e) {
  put16(out, 10);      // version needed: 1.0, stored
  put16(out, 0x0800);  // flags: the name is UTF-8
  put16(out, 0);       // method: stored
  put16(out, dos_time);
  put16(out, dos_date);
  put32(out, crc32(0, reinterpret_cast<const unsigned char*>(e.bytes.data()), e.bytes.size()));
  put32(out, static_cast<std::uint32_t>(e.bytes.size()));  // compressed
  put32(out, static_cast<std::uint32_t>(e.bytes.size()));  // uncompressed
  put16(out, static_cast<std::uint32_t>(e.name.size()));
  put16(out, 0);  // extra field
}

}  // namespace

bool zip_stored(const std::vector<ZipEntry>& entries, std::string& out, std::uint64_t limit) {
  std::uint64_t size = 22;  // the end record
  for (const ZipEntry& e : entries) size += 30 + 46 + 2 * e.name.size() + e.bytes.size();
  if (size > limit) return false;
  out.clear();
  std::string directory;
  for (const ZipEntry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    put32(out, 0x04034b50);  // local file header
    put_common(out, e);
    out += e.name;
    out += e.bytes;

    put32(directory, 0x02014b50);  // central directory entry
    put16(directory, 20);          // made by: version 2.0
    put_common(directory, e);
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += e.name;
  }
  const auto at = static_cast<std::uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);  // end of central directory
  put16(out, 0);           // this disk
  put16(out, 0);           // the directory's disk
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, at);
  put16(out, 0);  // comment
  return true;
}

bool zip_names(const std::string& path, std::vector<std::string>& names) {
  names.clear();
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
    names.push_back(directory.substr(i + 46, name));
    i += 46 + name + rest;
  }
  return read;
}
