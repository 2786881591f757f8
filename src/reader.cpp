// Screenshot number reader. Each call of draw opens the picture, copies one
// cell's ink into a fresh grid, closes the file and reads the digits.
#include "reader.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

// ---- Header ----------------------------------------------------------------

namespace {

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::int8_t signed8(unsigned char c) {
  return static_cast<std::int8_t>(c <= 0x7f ? c : c - 256);
}

}  // namespace

bmpinfo parse_bmpinfo(const unsigned char (&bytes)[bmpinfo_size]) {
  bmpinfo info;
  info.h1 = signed8(bytes[0]);
  info.h2 = signed8(bytes[1]);
  info.size = le32(bytes + 2);
  info.reserved = le32(bytes + 6);
  info.offset = le32(bytes + 10);
  info.b = le32(bytes + 14);
  info.width = le32(bytes + 18);
  info.height = le32(bytes + 22);
  info.plans = le16(bytes + 26);
  info.bpp = le16(bytes + 28);
  return info;
}

// ---- Cell sampler ----------------------------------------------------------

namespace {

std::FILE* f;  // the picture, open only inside one call of draw

// Every line of a cell is sought anew, and a seek outside the stream's
// buffer costs a refill. With the usual 4 KiB buffer a narrow picture has
// several of a cell's lines in one refill and a wide one needs a refill for
// each, so the cost grew with the width up to 4096 pixels. A buffer of 1 KiB
// gives every line one small refill at every width from 1024 pixels on, and
// is large enough that a line (at most 100 bytes) seldom straddles two.
constexpr std::size_t buffer_size = 1024;

// The program reads the picture from one thread; the stream's lock is
// needless work for each of a cell's 770 bytes.
int next_byte(std::FILE* stream) {
#ifdef _WIN32
  return _getc_nolock(stream);
#else
  return getc_unlocked(stream);
#endif
}

// Fills the grid from the open picture. Rows and columns of the cell that lie
// beyond the grid are not sampled: the recognizer reads them as blank anyway.
void sample(const bmpinfo& info, std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y,
            Grid& a) {
  // Every stored line of an 8-bit picture is padded to a multiple of 4 bytes.
  const std::uint32_t stride = (info.width + 3u) & ~3u;
  const std::int64_t rows = static_cast<std::int64_t>(x) - x0;
  const std::int64_t columns = static_cast<std::int64_t>(y) - y0;
  for (std::int64_t r = 0; r < rows && r < grid_size; ++r) {
    // File positions are 32-bit, as the format's own offsets are; one that
    // wraps past 2^31 lies before the start of the file and reads blank.
    const std::uint32_t i = static_cast<std::uint32_t>(x0) + static_cast<std::uint32_t>(r);
    const std::int32_t pos = to_int32(info.offset + i * stride + static_cast<std::uint32_t>(y0));
    if (pos < 0 || std::fseek(f, pos, SEEK_SET) != 0) continue;
    for (std::int64_t j = 0; j < columns && j < grid_size; ++j) {
      const int b = next_byte(f);  // EOF past the end of the file: blank
      if (b == ink) a[r][j] = static_cast<std::uint16_t>(b % 16);
    }
  }
}

}  // namespace

Reading draw(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, const char* fname,
             DrawStatus* status) {
  DrawStatus local;
  DrawStatus& st = status ? *status : local;
  st = DrawStatus{};
  Grid a = {};

  f = std::fopen(fname, "rb");
  if (!f) {
    st.fault = Fault::cannot_open;
    st.error = errno;
    return -1;
  }
  char buffer[buffer_size];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  unsigned char head[bmpinfo_size] = {};
  st.got = std::fread(head, 1, sizeof head, f);
  Reading failed = 0;
  if (std::ferror(f)) {
    st.fault = Fault::cannot_read;  // a directory, for one
    st.error = errno;
    failed = -1;
  } else if (st.got < sizeof head) {
    st.fault = Fault::short_header;
    failed = -2;
  } else {
    st.info = parse_bmpinfo(head);
    if (st.info.bpp != 8) {
      st.fault = Fault::not_8bit;
      failed = -2;
    } else {
      sample(st.info, x0, x, y0, y, a);
    }
  }
  std::fclose(f);
  f = nullptr;
  if (failed) return failed;
  return recognize(a, sub32(y, y0));
}

std::string fault_message(const DrawStatus& status, const std::string& fname) {
  const std::string zaq = "zaq: ";
  switch (status.fault) {
    case Fault::none:
      break;
    case Fault::cannot_open:
      return zaq + "cannot open " + fname + ": " + std::strerror(status.error);
    case Fault::cannot_read:
      return zaq + "cannot read " + fname + ": " + std::strerror(status.error);
    case Fault::short_header:
      return zaq + fname + " is not an 8-bit BMP (only " + std::to_string(status.got) +
             (status.got == 1 ? " byte" : " bytes") + " long)";
    case Fault::not_8bit:
      return zaq + fname + " is not an 8-bit BMP (" + std::to_string(status.info.bpp) +
             (status.info.bpp == 1 ? " bit" : " bits") + " per pixel)";
  }
  return {};
}

// ---- Digit recognizer ------------------------------------------------------

// Tried in this order; at most one can match, since they all differ.
const Template templates[template_count] = {
    {1, "#..........", true, 2},  {2, "#......##..", false, 1}, {3, "..###......", false, 1},
    {4, ".#########.", false, 2}, {5, "..####...#.", false, 1}, {6, "..#####....", false, 5},
    {7, "##.......#.", false, 4}, {8, "..##....#..", false, 5}, {9, ".....####..", false, 5},
    {0, "..#.....#..", false, 6},
};

namespace {

constexpr int template_rows = 11;

// A column as a number: bit r set for ink in row r. A cell holding anything
// but ink or blank matches no template, so it gets a code none of them has.
constexpr int no_template = -1;

int column_code(const Grid& a, std::int64_t c, std::int64_t end) {
  if (c >= end) return 0;  // past the scan width, or the grid: blank
  int code = 0;
  for (int r = 0; r < template_rows; ++r) {
    if (a[r][c] == 3)
      code |= 1 << r;
    else if (a[r][c] != 0)
      return no_template;
  }
  return code;
}

int pattern_code(const char* pattern) {
  int code = 0;
  for (int r = 0; r < template_rows; ++r) {
    if (pattern[r] == '#') code |= 1 << r;
  }
  return code;
}

}  // namespace

Reading recognize(const Grid& a, std::int32_t w) {
  static const auto codes = [] {
    std::array<int, template_count> c{};
    for (int t = 0; t < template_count; ++t) c[t] = pattern_code(templates[t].column);
    return c;
  }();
  std::uint32_t rez = 0;
  // Every template needs ink, so no digit starts in the blank columns past the
  // grid and the scan can stop at its edge without changing the number.
  const std::int64_t end = w < grid_size ? w : grid_size;
  for (std::int64_t ii = 0; ii < end;) {
    const int code = column_code(a, ii, end);
    const Template* found = nullptr;
    for (int t = 0; t < template_count && !found; ++t) {
      if (code == codes[t] && (!templates[t].next_blank || column_code(a, ii + 1, end) == 0)) {
        found = &templates[t];
      }
    }
    if (found) {
      rez = rez * 10u + static_cast<std::uint32_t>(found->digit);
      ii += found->advance;
    } else {
      ii += 1;
    }
  }
  return to_int32(rez);
}
