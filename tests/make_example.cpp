// Writes the bundled example's screenshot, or the same screen in a larger
// picture for timing: make_example <path> [<width> <height>]
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "fixture.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: make_example <path of the BMP> [<width> <height>]\n");
    return 2;
  }
  const long width = argc == 4 ? std::strtol(argv[2], nullptr, 10) : 1024;
  const long height = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 768;
  if (width < 1024 || width > 65536 || height < 768 || height > 65536) {
    std::fprintf(stderr, "make_example: the size must be from 1024x768 to 65536x65536\n");
    return 2;
  }
  try {
    write_file(argv[1], sample_screenshot(static_cast<std::int32_t>(width),
                                          static_cast<std::int32_t>(height))
                            .file());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_example: %s\n", e.what());
    return 1;
  }
  return 0;
}
