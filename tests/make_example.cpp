// Writes the bundled example's screenshot: make_example example/sample.bmp
#include <cstdio>
#include <exception>

#include "fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_example <path of sample.bmp>\n");
    return 2;
  }
  try {
    write_file(argv[1], sample_screenshot().file());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_example: %s\n", e.what());
    return 1;
  }
  return 0;
}
