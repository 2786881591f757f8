// Feeds arbitrary files to draw, opened once as the program opens them: the
// statistics screen's cells, and cells with bounds taken from the input
// (negative, huge, reversed, wider and taller than the grid). The sanitizers
// catch bad memory use and undefined behaviour; the checks below catch a
// status that contradicts the reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bmp8/bmp8.h"
#include "scratch.h"

namespace {

std::int32_t le32(const std::uint8_t* p) {
  const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return to_int32(v);
}

void check(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, Picture& st,
           std::size_t size) {
  int digits = -1;
  const Reading r = draw(x0, x, y0, y, st, &digits);
  bool sound = true;
  if (st.fault != Fault::none) {
    sound = r == -1 && digits == 0 && st.header == Header::unread;
  } else {
    switch (st.header) {
      case Header::unread:
        sound = false;  // a file that opened has its first bytes read
        break;
      case Header::bmp8:
        // A number other than 0 takes a digit, and a digit at least a column.
        sound = size >= bmpinfo_size && st.info.bpp == 8 && digits >= 0 && digits <= grid_size &&
                (r == 0 || digits > 0) &&
                (digits == 0 ||
                 (static_cast<std::int64_t>(x) > x0 && static_cast<std::int64_t>(y) > y0));
        break;
      case Header::short_header:
        sound = r == -2 && digits == 0 && size < bmpinfo_size && st.got == size;
        break;
      case Header::not_8bit:
        sound = r == -2 && digits == 0 && st.info.bpp != 8;
        break;
    }
  }
  if (!sound) std::abort();
}

const std::int32_t lowest = -2147483647 - 1, highest = 2147483647;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = write_scratch(data, size);
  if (path.empty()) return 0;

  Picture picture(path);
  for (const std::int32_t x0 : {670, 514, 488}) {
    for (std::int32_t y0 = 532; y0 < 1002; y0 += 80) check(x0, x0 + 11, y0, y0 + 70, picture, size);
  }
  const std::int32_t odd[][4] = {
      {0, 11, 0, 70},
      {0, 100, 0, 100},
      {0, 300, 0, 400},
      {11, 0, 70, 0},
      {-5, 6, -100, -30},
      {-11, 0, 0, 70},
      {lowest, highest, lowest, highest},
      {highest - 5, highest, highest - 70, highest},
      {lowest, lowest + 11, 0, 70},
      {0, 11, 70, lowest},  // a width that wraps to one the scan takes whole
  };
  for (const auto& b : odd) check(b[0], b[1], b[2], b[3], picture, size);
  if (size >= 16) {
    const std::uint8_t* tail = data + size - 16;
    check(le32(tail), le32(tail + 4), le32(tail + 8), le32(tail + 12), picture, size);
  }
  return 0;
}
