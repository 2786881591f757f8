// A zip archive with its files stored whole, as the Office Open XML formats
// package their parts: no compression, and no date, so that the same files
// always make the same bytes. A file is written as it comes, and what must
// stand before it (its header's sum and sizes, and a head of its own that is
// known only at its end) is filled in afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the archive goes: bytes added at its end, and bytes written again
// at a place already written. False once it has failed.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool write(const char* bytes, std::size_t n) = 0;
  virtual bool write_at(std::uint64_t at, const char* bytes, std::size_t n) = 0;
};

// An archive held in memory.
class StringSink : public Sink {
 public:
  bool write(const char* bytes, std::size_t n) override;
  bool write_at(std::uint64_t at, const char* bytes, std::size_t n) override;
  std::string bytes;
};

class ZipWriter {
 public:
  // Past `limit` bytes (4 GiB, beyond which the format's sizes and places
  // do not reach) nothing more is written, and finish() fails.
  explicit ZipWriter(Sink& sink, std::uint64_t limit = 0xffffffffu);

  // A file of the archive; its first `head` bytes are given at its end.
  void begin(const std::string& name, std::size_t head = 0);
  void add(const std::string& bytes);
  // Bytes of the open file that may be written again until its end, in
  // their room: the region's number.
  std::size_t add_region(const std::string& bytes);
  // The region's bytes again, as many as fit, the rest of its room spaces.
  void rewrite(std::size_t region, const std::string& bytes);
  void end(const std::string& head = {});
  // The directory; false when the archive would pass the limit, or the sink
  // failed.
  bool finish();
  bool too_large() const { return too_large_; }

 private:
  struct Entry {
    std::string name;
    std::uint64_t offset = 0, size = 0;
    std::uint32_t crc = 0;
  };
  void put(const std::string& bytes);
  void flush();

  // The open file's bytes after its head, in pieces: those written once,
  // and each region, whose sums are put together at its end.
  struct Piece {
    std::uint32_t crc = 0;
    std::uint64_t size = 0, at = 0;  // where a region stands in the archive
    bool region = false;
  };

  Sink& sink_;
  std::uint64_t limit_, written_ = 0;
  bool too_large_ = false, failed_ = false;
  std::vector<Entry> entries_;
  std::size_t head_ = 0;
  std::vector<Piece> pieces_;
  std::string buffer_;
};

struct ZipEntry {
  std::string name, bytes;
};

// An archive of these files, whole; false past the limit.
bool zip_stored(const std::vector<ZipEntry>& entries, std::string& archive,
                std::uint64_t limit = 0xffffffffu);

// A file of an archive, as its central directory lists it.
struct ZipListing {
  std::string name;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint32_t crc = 0;
  std::uint64_t size = 0;  // uncompressed
};

// The files of the zip archive at path, from its central directory; false
// when it is no zip archive that can be read.
bool zip_directory(const std::string& path, std::vector<ZipListing>& files);
