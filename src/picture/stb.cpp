// The decoders are built here alone, so that the program's own code keeps
// every check of the sanitizer builds while this file is spared the ones
// that stb_image is known to trip on harmless calls (see CMakeLists.txt).
#include "picture/stb.h"

#include <cstdlib>

namespace {

std::size_t allowance = 0;
bool refused = false;

void* allowed_malloc(std::size_t size) {
  if (size > allowance) {
    refused = true;
    return nullptr;
  }
  return std::malloc(size);
}

void* allowed_realloc(void* p, std::size_t size) {
  if (size > allowance) {
    refused = true;
    return nullptr;
  }
  return std::realloc(p, size);
}

}  // namespace

#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(size) allowed_malloc(size)
#define STBI_REALLOC(p, size) allowed_realloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

void stb_allow(std::size_t bytes) {
  allowance = bytes;
  refused = false;
}

bool stb_refused() {
  return refused;
}

unsigned char* stb_decode(const StbReader& reader, void* user, int* width, int* height,
                          int* channels) {
  const stbi_io_callbacks io{reader.read, reader.skip, reader.eof};
  return stbi_load_from_callbacks(&io, user, width, height, channels, 0);
}

const char* stb_failure() {
  return stbi_failure_reason();
}

void stb_free(void* pixels) {
  stbi_image_free(pixels);
}
