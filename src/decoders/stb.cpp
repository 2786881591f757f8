// The decoders are built here alone, so that the program's own code keeps
// every check of the sanitizer builds while this file is spared the ones
// that stb_image is known to trip on harmless calls (see CMakeLists.txt).
// Every allocation of the decoder goes through the budget below, which
// counts the bytes it holds, and its bytes come a block at a time from the
// source.
#include "decoders/stb.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "decoders/limits.h"

// The feed from the source, and the count of the bytes the decoder holds.
struct StbDecoder::Kept {
  Source* source = nullptr;
  std::int64_t next = 0;             // source position of the block's end
  std::size_t at = 0, in_block = 0;  // of the block, read and held
  bool ended = false;
  std::unique_ptr<unsigned char[]> block;

  std::size_t held = 0, budget = 0, peak = 0;
  bool over_budget = false, out_of_memory = false;
};

namespace {

using Kept = StbDecoder::Kept;
constexpr std::size_t block_size = 65536;

// stb_image's allocator takes no argument of its own, so what the decoder
// that is decoding keeps stands here while it decodes or frees, and only
// then.
thread_local Kept* decoding = nullptr;

struct Decoding {
  explicit Decoding(Kept& k) { decoding = &k; }
  ~Decoding() { decoding = nullptr; }
};

// Each block carries its size before it, in a header that keeps the bytes
// after it aligned as malloc's are.
constexpr std::size_t header = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;

std::size_t& size_of(void* p) {
  return *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(p) - header);
}

void* grow(void* p, std::size_t size) {
  Kept& d = *decoding;
  const std::size_t old = p ? size_of(p) : 0;
  // While a buffer is copied into a larger one both are held.
  if (size > d.budget || d.held + size > d.budget) {
    d.over_budget = true;
    return nullptr;
  }
  d.peak = std::max(d.peak, d.held + size);
  unsigned char* base = static_cast<unsigned char*>(
      std::realloc(p ? static_cast<unsigned char*>(p) - header : nullptr, header + size));
  if (!base) {
    d.out_of_memory = true;
    return nullptr;
  }
  d.held = d.held - old + size;
  *reinterpret_cast<std::size_t*>(base) = size;
  return base + header;
}

void release(void* p) {
  if (!p) return;
  decoding->held -= size_of(p);
  std::free(static_cast<unsigned char*>(p) - header);
}

// ---- Reading the file --------------------------------------------------------

// The decoder asks for a few bytes at a time; they come from a block read
// at once, and long runs of pixels straight from the source.
int read_bytes(void* user, char* data, int size) {
  Kept& s = *static_cast<Kept*>(user);
  std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 0, given = 0;
  while (given < wanted && !s.ended) {
    if (s.at == s.in_block) {
      if (wanted - given >= block_size) {  // a long run: no need to copy it twice
        const long n = s.source->read_at(s.next, reinterpret_cast<unsigned char*>(data + given),
                                         wanted - given);
        if (n <= 0) s.ended = true;
        if (n > 0) given += static_cast<std::size_t>(n), s.next += n;
        continue;
      }
      const long n = s.source->read_at(s.next, s.block.get(), block_size);
      if (n <= 0) {
        s.ended = true;
        break;
      }
      s.at = 0, s.in_block = static_cast<std::size_t>(n), s.next += n;
    }
    const std::size_t n = s.in_block - s.at < wanted - given ? s.in_block - s.at : wanted - given;
    std::memcpy(data + given, s.block.get() + s.at, n);
    s.at += n, given += n;
  }
  return static_cast<int>(given);
}

void skip_bytes(void* user, int n) {
  Kept& s = *static_cast<Kept*>(user);
  if (n <= 0) return;
  const std::size_t k = static_cast<std::size_t>(n);
  if (k <= s.in_block - s.at) {
    s.at += k;
  } else {
    s.next += static_cast<std::int64_t>(k - (s.in_block - s.at));
    s.at = s.in_block = 0;
  }
}

int at_end(void* user) {
  const Kept& s = *static_cast<const Kept*>(user);
  return s.ended && s.at == s.in_block;
}

}  // namespace

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS largest_side
#define STBI_MALLOC(size) grow(nullptr, size)
#define STBI_REALLOC(p, size) grow(p, size)
#define STBI_FREE(p) release(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

StbDecoder::StbDecoder() : kept_(std::make_unique<Kept>()) {}
StbDecoder::~StbDecoder() = default;

unsigned char* StbDecoder::decode(Source& source, std::size_t bytes, int* width, int* height,
                                  int* channels, StbFailure* failure) {
  Kept& k = *kept_;
  const Decoding now(k);
  if (!k.block) k.block.reset(new unsigned char[block_size]);
  k.source = &source;
  k.next = 0;
  k.at = k.in_block = 0;
  k.ended = false;
  k.budget = k.held + bytes;
  k.peak = k.held;
  k.over_budget = k.out_of_memory = false;
  stbi__g_failure_reason = nullptr;  // another picture's reason is not this one's
  const stbi_io_callbacks io{read_bytes, skip_bytes, at_end};
  unsigned char* pixels = stbi_load_from_callbacks(&io, &k, width, height, channels, 0);
  *failure = pixels            ? StbFailure::none
             : k.out_of_memory ? StbFailure::out_of_memory
             : k.over_budget   ? StbFailure::over_budget
                               : StbFailure::other;
  return pixels;
}

void StbDecoder::free(unsigned char* pixels) {
  const Decoding now(*kept_);
  stbi_image_free(pixels);
}

std::size_t StbDecoder::peak() const {
  return kept_->peak;
}

const char* stb_failure() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "no reason given";
}
