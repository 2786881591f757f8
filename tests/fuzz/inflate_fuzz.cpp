// Feeds arbitrary bytes to the inflater as raw deflate data, beside zlib's
// raw inflate, the reference: the sanitizers catch bad memory use and
// undefined behaviour, and the checks below catch a stream that one reads
// and the other reads otherwise, both ways: what zlib inflates whole, the
// inflater inflates to the same bytes; what zlib refuses, the inflater
// refuses, having handed over no byte that zlib did not make. Each input is
// read by a new inflater, and again by one that read every input before
// it, which must read it alike.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decoders/inflate.h"

namespace {

// The zlib header before the raw data, as a PNG's data start.
class Bytes : public Inflater::Input {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t fill(unsigned char* buffer, std::size_t n) override {
    if (at_ == 0 && n >= 2) {
      buffer[0] = 0x78, buffer[1] = 0x01;
      at_ = 2;
      return 2;
    }
    // Small blocks, to reach every place where the input runs out.
    const std::size_t k = std::min<std::size_t>({n, size_ + 2 - at_, 13});
    for (std::size_t i = 0; i < k; ++i) buffer[i] = data_[at_ - 2 + i];
    at_ += k;
    return k;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

constexpr std::size_t most = std::size_t{1} << 20;  // of the output looked at

// What zlib makes of the raw data, up to `most` bytes, and whether it
// reached the end of the last block; false when it refuses them or they
// end first.
bool zlib_reads(const std::uint8_t* data, std::size_t size, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) std::abort();
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  int status = Z_OK;
  unsigned char buffer[16384];
  while (status == Z_OK && out.size() < most) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    if (status == Z_OK && z.avail_out != 0) status = Z_BUF_ERROR;  // the data ended
  }
  inflateEnd(&z);
  return status == Z_STREAM_END;
}

Inflater::Status inflate_up_to_most(Inflater& inflater, const std::uint8_t* data, std::size_t size,
                                    std::string& out) {
  Bytes input(data, size);
  inflater.start(input);
  Inflater::Status s;
  do {
    const unsigned char* bytes = nullptr;
    std::size_t k = 0;
    s = inflater.next(&bytes, &k);
    out.append(reinterpret_cast<const char*>(bytes), k);
  } while (s == Inflater::Status::more && out.size() < most);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string want;
  const bool whole = zlib_reads(data, size, want);

  Inflater fresh;
  std::string got;
  const Inflater::Status s = inflate_up_to_most(fresh, data, size, got);
  static Inflater reused;
  std::string again;
  if (inflate_up_to_most(reused, data, size, again) != s || again != got) std::abort();

  const std::size_t n = std::min({got.size(), want.size(), most});
  if (got.compare(0, n, want, 0, n) != 0) std::abort();     // the same bytes, as far as both go
  if (want.size() >= most || got.size() >= most) return 0;  // looked at no further
  if (whole && (s != Inflater::Status::end || got != want)) std::abort();
  if (!whole && s != Inflater::Status::broken) std::abort();
  // What the inflater hands over before a break, zlib made too.
  if (!whole && got.size() > want.size()) std::abort();
  return 0;
}
