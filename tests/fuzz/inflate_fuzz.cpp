// Feeds arbitrary bytes to the inflater as zlib data, beside zlib itself:
// the sanitizers catch bad memory use and undefined behaviour, and the
// checks below catch a stream that one reads and the other reads otherwise.
// zlib checks the data's Adler-32, which the inflater leaves to the PNG's
// own checks, so only what zlib reads whole must come back alike.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture/inflate.h"

namespace {

class Bytes : public Inflater::Input {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t fill(unsigned char* buffer, std::size_t n) override {
    // Small blocks, to reach every place where the input runs out.
    const std::size_t k = std::min<std::size_t>({n, size_ - at_, 13});
    for (std::size_t i = 0; i < k; ++i) buffer[i] = data_[at_ + i];
    at_ += k;
    return k;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

constexpr std::size_t most = std::size_t{1} << 20;  // of the output looked at

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string want(most, '\0');
  uLongf n = most;
  const int z = uncompress(reinterpret_cast<Bytef*>(&want[0]), &n, data, size);
  want.resize(n);

  Bytes input(data, size);
  static Inflater inflater;
  inflater.start(input);
  std::string got;
  Inflater::Status s;
  do {
    const unsigned char* bytes = nullptr;
    std::size_t k = 0;
    s = inflater.next(&bytes, &k);
    got.append(reinterpret_cast<const char*>(bytes), k);
  } while (s == Inflater::Status::more && got.size() <= most);
  if (z == Z_OK && (s != Inflater::Status::end || got != want)) std::abort();
  if (s == Inflater::Status::end && got.size() <= most && z != Z_DATA_ERROR &&
      got != want.substr(0, got.size()))
    std::abort();
  return 0;
}
