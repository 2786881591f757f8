// Feeds arbitrary bytes as the content of config.txt, then values extreme
// readings with what was read: every result must stay a finite number.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "valuation/config.h"
#include "writers/texts.h"
#include "x87.h"

namespace {

void require(bool sound) {
  if (!sound) std::abort();
}

bool usable(Extended k) {
  const long double size = std::fabs(to_long_double(k));
  return size == 0 || (size >= DBL_MIN && size <= DBL_MAX);
}

const std::int32_t lowest = -2147483647 - 1, highest = 2147483647;
const Row extremes[] = {
    {highest, highest, highest, highest, highest, highest},
    {lowest, lowest, lowest, lowest, lowest, lowest},
    {highest, lowest, highest, lowest, highest, lowest},
    {0, 1, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0},
    {0, 0, 0, 0, 0, -1},
    {1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Config config = parse_config(text);
  const std::string& name = config.name;
  const Coefficients& k = config.k;
  for (const std::string& line : config.warnings) {
    // The caller puts the program's name before a warning where it shows it.
    require(!line.empty() && line.compare(0, 5, "zaq: ") != 0 &&
            line.find('\n') == std::string::npos);
  }
  require(name.find('\0') == std::string::npos);
  // A prefix holds no line's end, and spaces only after an opening quote
  // (it may end at a NUL before the closing one).
  require(name.find_first_of("\n\r") == std::string::npos);
  if (name.find_first_of(" \t\v\f") != std::string::npos)
    require(text.find('"' + name) != std::string::npos);
  require(usable(k.ks) && usable(k.ki) && usable(k.kg));

  for (const Row& bought : extremes) {
    gathered_total(bought, k);
    for (const Row& sold : extremes) {
      Extended ZAQ;
      std::int32_t Raznica = 0;
      if (value_market(bought, sold, k, ZAQ, Raznica)) {
        require((ZAQ * Extended(100)).is_finite());
        const std::string percent = percent_text(ZAQ);
        require(percent.find_first_not_of("-.0123456789") == std::string::npos);
      }
    }
  }
  return 0;
}
