// Feeds arbitrary files through the whole picture path, as a run reads a
// picture: what kind of file it is, the decoder, the search for the ink and
// the cells. The sanitizers catch bad memory use and undefined behaviour;
// the checks below catch readings and messages that contradict each other.
// Each input is read by a new reader, and again by one that read every
// input before it, as a season's reader does: the two must read it alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reading/screen.h"
#include "scratch.h"

namespace {

void require(bool sound) {
  if (!sound) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = write_scratch(data, size);
  if (path.empty()) return 0;

  const ScreenReading s = PictureReader().read(path);
  static PictureReader reused;
  const ScreenReading again = reused.read(path);
  require(again.messages == s.messages && again.read == s.read && again.verdict == s.verdict &&
          again.failure == s.failure && again.width == s.width && again.height == s.height &&
          again.bottom_up == s.bottom_up);
  for (int i = 0; i < cell_count; ++i)
    require(again.readings[i] == s.readings[i] && again.digits[i] == s.digits[i] &&
            again.doubtful[i] == s.doubtful[i] && again.why[i] == s.why[i]);
  // Each message names the picture, and "zaq: " goes before it only where
  // it is shown.
  for (const std::string& m : s.messages)
    require(m.find(path) != std::string::npos && m.compare(0, 5, "zaq: ") != 0 &&
            m.find('\n') == std::string::npos);
  // A picture that cannot be read says why; one that can has its size. A
  // picture its readers refused is never read.
  require(s.read || !s.messages.empty());
  require(s.failure == Why::none || !s.read);
  require(s.width >= 0 && s.height >= 0);
  // A game is the statistics screen, and a statistics screen is a game.
  require(s.read == (s.verdict == Verdict::screen));
  int read = 0;
  for (int i = 0; i < cell_count; ++i) {
    require(s.digits[i] >= 0 && s.digits[i] <= 100);
    require(s.readings[i] == 0 || s.digits[i] > 0);
    require(!s.doubtful[i] || s.digits[i] > 0);  // only a number read can be doubted
    read += cell_read(s, i) ? 1 : 0;
  }
  require(!s.read || read >= screen_cells);
  return 0;
}
