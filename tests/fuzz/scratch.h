// The fuzzers' input as a file, which the reader opens as it opens a
// picture: one file for each fuzzing process, written again for each input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The file's path; empty when it cannot be written.
inline std::string write_scratch(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zaq-fuzz-" + std::to_string(getpid());
  }();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return {};
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  return path;
}
