// Writes the bundled example's screenshot and a PNG of its statistics panel
// for the README, or the same screen in a larger picture for timing, as a
// PNG when its name ends in .png (one of a palette when in -palette.png):
//   make_example <bmp> [<panel png>]
//   make_example <bmp or png> <width> <height>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "fixture.h"
#include "formats.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: make_example <bmp> [<panel png>]\n"
               "       make_example <bmp or png> <width> <height>\n");
  return 2;
}

// Twice its size, so that the 10-pixel digits read easily on the page.
constexpr int panel_scale = 2;

bool write_panel(const Bitmap& bmp, const char* path) {
  const std::vector<std::uint8_t> rgb =
      bmp.rgb(panel_row0, panel_row1, panel_col0, panel_col1, panel_scale);
  const int w = static_cast<int>(panel_col1 - panel_col0) * panel_scale;
  const int h = static_cast<int>(panel_row1 - panel_row0) * panel_scale;
  return stbi_write_png(path, w, h, 3, rgb.data(), w * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return usage();
  long width = 1024, height = 768;
  if (argc == 4) {
    width = std::strtol(argv[2], nullptr, 10);
    height = std::strtol(argv[3], nullptr, 10);
    if (width < 1024 || width > 65536 || height < 768 || height > 65536) {
      std::fprintf(stderr, "make_example: the size must be from 1024x768 to 65536x65536\n");
      return 2;
    }
  }
  try {
    const Bitmap bmp =
        sample_screenshot(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    const std::string path = argv[1];
    const auto ends = [&](const std::string& end) {
      return path.size() > end.size() &&
             path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    const PngKind kind{ends("-palette.png") ? PngColours::palette : PngColours::rgb};
    write_file(path, ends(".png") ? png_file(bmp, kind) : bmp.file());
    if (argc == 3 && !write_panel(bmp, argv[2])) {
      std::fprintf(stderr, "make_example: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_example: %s\n", e.what());
    return 1;
  }
  return 0;
}
