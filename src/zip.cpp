// The zip format's local headers, central directory and end record, by
// PKWARE's APPNOTE, for files stored without compression.
#include "zip.h"

#include <array>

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
  put32(out, crc32(e.bytes));
  put32(out, static_cast<std::uint32_t>(e.bytes.size()));  // compressed
  put32(out, static_cast<std::uint32_t>(e.bytes.size()));  // uncompressed
  put16(out, static_cast<std::uint32_t>(e.name.size()));
  put16(out, 0);  // extra field
}

}  // namespace

std::uint32_t crc32(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::string zip_stored(const std::vector<ZipEntry>& entries) {
  std::string out, directory;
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
  return out;
}
