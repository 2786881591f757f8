// Writes the pictures that the page's browser tests choose, into a folder,
// and a season of them into its folder season:
//   web_pictures <folder>
// The tests compare the page's cards for them with the console's output.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "formats.h"

namespace {

const Screen no_market{
    {"184500", "31200", "98750", "1204310", "64000", "22450"},
    {"1200", "0", "500", "20000", "0", "3000"},
    {"0", "0", "0", "0", "0", "0"},
};

// Ten digits that wrap to -1 and -2^31, and one that wraps to 1410065407.
const Screen wraps{
    {"4294967295", "2147483648", "0", "9999999999", "0", "7"},
    {"0", "0", "0", "2", "0", "0"},
    {"0", "0", "0", "4294967294", "0", "0"},
};

// Bought as much as sold: ZAQ 100%, a balance of 0.
const Screen even{
    {"184500", "31200", "98750", "1204310", "64000", "22450"},
    {"1200", "0", "500", "20000", "0", "3000"},
    {"1200", "0", "500", "20000", "0", "3000"},
};

// With ks = 1.3: 90 wood are worth 117 - 2^-57 food, which counts as 116,
// and selling 11 wood for 1 bought is worth exactly 13.
const Screen precision{
    {"90", "0", "0", "0", "0", "0"},
    {"1", "0", "0", "0", "0", "0"},
    {"11", "0", "0", "0", "0", "0"},
};

// A season of 28 games, each bought and sold in food alone: the usual
// ratios between 20% and 300%, and beside them a game that bought nothing,
// one that bought 50 times what it sold, one that bought a 50th of it, and
// one that sold millions more than it bought.
void write_season(const std::string& folder) {
  const int percents[28] = {45,  80, 120, 150, 200, 300, 5000, 60,  95, 110, 70,  2,  130, 90,
                            250, 35, 100, 85,  0,   140, 55,   180, 75, 65,  160, 30, 105, 220};
  for (int i = 0; i < 28; ++i) {
    const long sold = i == 9 ? 3000000 : 10000 + 1000 * i;
    Screen s = sample_screen;
    s.bought = {"0", "0", "0", std::to_string(sold * percents[i] / 100), "0", "0"};
    s.sold = {"0", "0", "0", std::to_string(sold), "0", "0"};
    s.gathered[3] = std::to_string(100000 + i);
    write_file(folder + "game" + std::to_string(i + 1) + ".bmp",
               statistics_screen(s, 1024, 768, legible_font).file());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_pictures <folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  try {
    const Bitmap sample = sample_screenshot();
    write_file(folder + "sample.bmp", sample.file());
    write_file(folder + "sample.png", png_file(sample));
    write_file(folder + "no-market.bmp",
               statistics_screen(no_market, 1024, 768, legible_font).file());
    write_file(folder + "wraps.bmp", statistics_screen(wraps, 1024, 768, legible_font).file());
    write_file(folder + "even.bmp", statistics_screen(even, 1024, 768, legible_font).file());
    // A game that bought far more than it sold: ZAQ far above the rest.
    Screen high = sample_screen;
    high.sold = {"0", "0", "0", "10", "0", "0"};
    write_file(folder + "high.bmp", statistics_screen(high, 1024, 768, legible_font).file());
    write_file(folder + "precision.png",
               png_file(statistics_screen(precision, 1024, 768, legible_font)));
    const std::string png = png_file(sample);
    write_file(folder + "damaged.png", png.substr(0, png.size() / 2));
    write_file(folder + "blank.png", png_file(statistics_screen({}, 1024, 768, legible_font)));
    Bitmap painted = sample;  // the sold wood cell painted over
    paint_over_cell(painted, sold_row, first_column, 0);
    write_file(folder + "painted.png", png_file(painted));
    // 65 bytes that claim 16384x8192 pixels of 16-bit RGBA.
    write_file(folder + "claim16.png", png_claiming(16384, 8192, 6, zlib(""), 16));
    write_file(folder + "notes.txt", "Won the third game; the market was busy.\n");
    // Close to a statistics screen: speckle in the digits' colour, which is
    // no game; a stray mark beside the sold stone's 250, which makes its
    // game unsure; and the sample cut short, a damaged screen.
    Bitmap speckled(1024, 768, 0x10);
    speckle(speckled, 80, legible_font.ink, 17);
    write_file(folder + "speckle.png", png_file(speckled));
    // Another game than the sample's, so that it is no copy of it.
    Screen other = sample_screen;
    other.gathered[3] = "1204311";
    Bitmap stray = statistics_screen(other, 1024, 768, legible_font);
    stray.put(sold_row + 3, first_column + 2 * column_step + 40, legible_font.ink);
    stray.put(sold_row + 4, first_column + 2 * column_step + 40, legible_font.ink);
    write_file(folder + "stray.bmp", stray.file());
    // The same game saved again with the pointer away.
    write_file(folder + "resaved.bmp", statistics_screen(other, 1024, 768, legible_font).file());
    write_file(folder + "cut.bmp", sample.file().substr(0, 500000));
    std::string inside = sample.file();  // its pixels said to start in its palette
    put_le32(inside, offset_at, 1046);
    write_file(folder + "inside.bmp", inside);
    write_file(folder + "forum.jpg", "\xff\xd8\xff\xe0 a photograph");
    write_file(folder + "config.txt", "shots/ 1.5 2 4\r\n");
    std::filesystem::create_directory(folder + "season");
    write_season(folder + "season/");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "web_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
