// Feeds arbitrary files through the whole picture path, as a run reads a
// picture: what kind of file it is, the decoder, the search for the ink and
// the cells. The sanitizers catch bad memory use and undefined behaviour;
// the checks below catch readings and messages that contradict each other.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen.h"

namespace {

void require(bool sound) {
  if (!sound) std::abort();
}

std::string scratch_file() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/zaq-fuzz-" + std::to_string(getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = scratch_file();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);

  const ScreenReading s = read_screen(path);
  for (const std::string& m : s.messages)
    require(m.compare(0, 5, "zaq: ") == 0 && m.find('\n') == std::string::npos);
  // A picture that cannot be read says why; one that can has its size.
  require(s.read || !s.messages.empty());
  require(s.width >= 0 && s.height >= 0);
  for (int i = 0; i < cell_count; ++i) {
    require(s.digits[i] >= 0 && s.digits[i] <= 100);
    require(s.readings[i] == 0 || s.digits[i] > 0);
  }
  return 0;
}
