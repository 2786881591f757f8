// The screenshot reader alone, as a whole program: opens shot.bmp in the
// working folder and reads the statistics screen's eighteen cells, with no
// config.txt, dialogue or report. Against the floor, what reading costs.
#include <cstdint>

#include "bmp8/bmp8.h"

int main() {
  Picture picture("shot.bmp");
  std::uint32_t sum = 0;
  for (const std::int32_t x0 : {670, 514, 488}) {  // the statistics rows
    for (std::int32_t y0 = 532; y0 < 1002; y0 += 80) {
      sum += static_cast<std::uint32_t>(draw(x0, x0 + 11, y0, y0 + 70, picture));
    }
  }
  return sum == 0 ? 1 : 0;
}
