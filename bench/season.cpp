// Writes a season for timing: `count` games, each BMP a statistics screen a
// little different from the last, and of the PNGs the first `distinct` (a
// PNG written as a library does takes a tenth of a second), the rest links
// to them:
//   season <folder> <count> <distinct>
// <folder>/bmp/gameN.bmp, the game's own 8-bit BMPs; <folder>/shaded/gameN.bmp,
// the same in a font whose shade stands over and under each digit up to
// the cell's top line, so that no cell's top line shows one colour, and a
// textured ground around the panel; <folder>/png/gameN.png, PNGs of one filter and a flat
// ground, as they are simplest to write; <folder>/saved/gameN.png, as an
// ordinary image library saves a screenshot: RGB, each line's filter chosen
// for it, and a textured ground around the statistics panel, as the game's
// screens have; and <folder>/noisy/gameN.png, the same over a ground of
// random pixels, which no filter predicts.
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

Bitmap game(int n, const Font& font = legible_font) {
  Screen s = sample_screen;
  s.gathered[3] = std::to_string(1000000 + n);
  s.sold[3] = std::to_string(n % 997);
  return statistics_screen(s, 1024, 768, font);
}

// The legible font with a shade of its own over and under each digit, in
// every row of its columns.
constexpr Font shaded_font{false, 2, 0x35, 0x33, true, 0x34};

// Ground colours of the palette's grey ramp, in a tile of 24 pixels that no
// filter predicts, as a screen's texture repeats; or each pixel its own, at
// random; around the statistics panel.
void texture(Bitmap& bmp, std::uint32_t seed, bool tiled = true) {
  std::uint8_t tile[24][24];
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(0x10 + (seed >> 29));
  };
  for (auto& line : tile)
    for (std::uint8_t& p : line) p = next();
  for (std::int64_t row = 0; row < bmp.rows(); ++row) {
    for (std::int64_t column = 0; column < bmp.width; ++column) {
      if (row < panel_row0 || row >= panel_row1 || column < panel_col0 || column >= panel_col1)
        bmp.put(row, column, tiled ? tile[row % 24][column % 24] : next());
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
    for (const char* kind : {"bmp", "shaded", "png", "saved", "noisy"})
      std::filesystem::create_directories(folder + "/" + kind);
    const auto save_png = [](const Bitmap& bmp, const std::string& path) {
      const std::vector<std::uint8_t> rgb = bmp.rgb(0, bmp.rows(), 0, bmp.width);
      if (!stbi_write_png(path.c_str(), bmp.width, static_cast<int>(bmp.rows()), 3, rgb.data(),
                          bmp.width * 3))
        throw std::runtime_error("cannot write " + path);
    };
    for (int n = 1; n <= count; ++n) {
      const std::string name = "/game" + std::to_string(n);
      Bitmap bmp = game(n);
      write_file(folder + "/bmp" + name + ".bmp", bmp.file());
      Bitmap shaded = game(n, shaded_font);
      texture(shaded, static_cast<std::uint32_t>(n));
      write_file(folder + "/shaded" + name + ".bmp", shaded.file());
      if (n > distinct) {
        const std::string first = "/game" + std::to_string((n - 1) % distinct + 1) + ".png";
        for (const char* kind : {"/png", "/saved", "/noisy"})
          std::filesystem::create_hard_link(folder + kind + first, folder + kind + name + ".png");
        continue;
      }
      write_file(folder + "/png" + name + ".png", png_file(bmp));
      Bitmap noisy = bmp;
      texture(bmp, static_cast<std::uint32_t>(n));
      save_png(bmp, folder + "/saved" + name + ".png");
      texture(noisy, static_cast<std::uint32_t>(n), false);
      save_png(noisy, folder + "/noisy" + name + ".png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "season: %s\n", e.what());
    return 1;
  }
  return 0;
}
