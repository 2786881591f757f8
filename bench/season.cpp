// Writes a season for timing: `count` games, of which the first `distinct`
// each show a statistics screen a little different from the last, and the
// rest are links to them (writing a PNG as a library does takes a tenth of
// a second):
//   season <folder> <count> <distinct>
// <folder>/bmp/gameN.bmp, the game's own 8-bit BMPs; <folder>/png/gameN.png,
// the same as PNGs of one filter and a flat ground, as they are simplest to
// write; and <folder>/saved/gameN.png, as an ordinary image library saves a
// screenshot: RGB, each line's filter chosen for it, and a textured ground
// around the statistics panel, as the game's screens have.
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "formats.h"

namespace {

Bitmap game(int n) {
  Screen s = sample_screen;
  s.gathered[3] = std::to_string(1000000 + n);
  s.sold[3] = std::to_string(n % 997);
  return statistics_screen(s, 1024, 768, legible_font);
}

// Ground colours of the palette's grey ramp, in a tile of 24 pixels that no
// filter predicts, as a screen's texture repeats.
void texture(Bitmap& bmp, std::uint32_t seed) {
  std::uint8_t tile[24][24];
  for (auto& line : tile) {
    for (std::uint8_t& p : line) {
      seed = seed * 1103515245u + 12345u;
      p = static_cast<std::uint8_t>(0x10 + (seed >> 29));
    }
  }
  for (std::int64_t row = 0; row < bmp.rows(); ++row) {
    for (std::int64_t column = 0; column < bmp.width; ++column) {
      if (row < panel_row0 || row >= panel_row1 || column < panel_col0 || column >= panel_col1)
        bmp.put(row, column, tile[row % 24][column % 24]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[3]) < 1) {
    std::fprintf(stderr, "usage: season <folder> <count> <distinct>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]), distinct = std::atoi(argv[3]);
  try {
    for (const char* kind : {"bmp", "png", "saved"})
      std::filesystem::create_directories(folder + "/" + kind);
    for (int n = 1; n <= count; ++n) {
      const std::string name = "/game" + std::to_string(n);
      if (n > distinct) {
        const std::string first = "/game" + std::to_string((n - 1) % distinct + 1);
        for (const char* kind : {"/bmp", "/png", "/saved"}) {
          const std::string end = std::string(kind) == "/bmp" ? ".bmp" : ".png";
          std::filesystem::create_hard_link(folder + kind + first + end,
                                            folder + kind + name + end);
        }
        continue;
      }
      Bitmap bmp = game(n);
      write_file(folder + "/bmp" + name + ".bmp", bmp.file());
      write_file(folder + "/png" + name + ".png", png_file(bmp));
      texture(bmp, static_cast<std::uint32_t>(n));
      const std::vector<std::uint8_t> rgb = bmp.rgb(0, bmp.rows(), 0, bmp.width);
      if (!stbi_write_png((folder + "/saved" + name + ".png").c_str(), bmp.width,
                          static_cast<int>(bmp.rows()), 3, rgb.data(), bmp.width * 3))
        throw std::runtime_error("cannot write " + name);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "season: %s\n", e.what());
    return 1;
  }
  return 0;
}
