// The decoders are built here alone, so that the program's own code keeps
// every check of the sanitizer builds while this file is spared the ones
// that stb_image is known to trip on harmless calls (see CMakeLists.txt).
// Every allocation of the decoder goes through the budget below, which
// counts the bytes it holds.
#include "picture/stb.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Each block carries its size before it, in a header that keeps the bytes
// after it aligned as malloc's are.
constexpr std::size_t header = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;

std::size_t held = 0, budget = 0, peak = 0;
bool over_budget = false, out_of_memory = false;

std::size_t& size_of(void* p) {
  return *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(p) - header);
}

void* grow(void* p, std::size_t size) {
  const std::size_t old = p ? size_of(p) : 0;
  // While a buffer is copied into a larger one both are held.
  if (size > budget || held + size > budget) {
    over_budget = true;
    return nullptr;
  }
  peak = std::max(peak, held + size);
  unsigned char* base = static_cast<unsigned char*>(
      std::realloc(p ? static_cast<unsigned char*>(p) - header : nullptr, header + size));
  if (!base) {
    out_of_memory = true;
    return nullptr;
  }
  held = held - old + size;
  *reinterpret_cast<std::size_t*>(base) = size;
  return base + header;
}

void release(void* p) {
  if (!p) return;
  held -= size_of(p);
  std::free(static_cast<unsigned char*>(p) - header);
}

}  // namespace

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(size) grow(nullptr, size)
#define STBI_REALLOC(p, size) grow(p, size)
#define STBI_FREE(p) release(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

unsigned char* stb_decode(const StbReader& reader, void* user, std::size_t bytes, int* width,
                          int* height, int* channels, StbFailure* failure) {
  budget = held + bytes;
  peak = held;
  over_budget = out_of_memory = false;
  stbi__g_failure_reason = nullptr;  // another picture's reason is not this one's
  const stbi_io_callbacks io{reader.read, reader.skip, reader.eof};
  unsigned char* pixels = stbi_load_from_callbacks(&io, user, width, height, channels, 0);
  *failure = pixels          ? StbFailure::none
             : out_of_memory ? StbFailure::out_of_memory
             : over_budget   ? StbFailure::over_budget
                             : StbFailure::other;
  return pixels;
}

std::size_t stb_peak() {
  return peak;
}

const char* stb_failure() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "no reason given";
}

void stb_free(void* pixels) {
  stbi_image_free(pixels);
}
