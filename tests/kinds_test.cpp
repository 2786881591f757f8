// Whole runs with the pictures players pass around: the game's screen as
// PNG, as a true-colour BMP and with its palette reordered, read as the
// game's own BMP is; and the pictures ZAQ does not read, each named.
#include <string>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"

namespace {

const std::string config = "./ 1.5 2 4";
// Numbers in two colours in every cell: the game's, and 7s beside them.
std::string two_colours() {
  Bitmap bmp = screenshot_bitmap();
  Font other;
  other.ink = 0x60;
  for (const std::int64_t row : {gathered_row, bought_row, sold_row}) {
    for (int i = 0; i < 6; ++i) bmp.paint(row, first_column + column_step * i + 60, "7", other);
  }
  return png_file(bmp);
}

// The screen as chats and editors pass it on: each pixel k times in each
// direction, or cut by a few pixels at its left and bottom edges.
Bitmap scaled(const Bitmap& bmp, int k) {
  Bitmap big(bmp.width * k, bmp.height * k);
  for (std::int64_t r = 0; r < big.rows(); ++r) {
    for (std::int64_t c = 0; c < big.width; ++c)
      big.put(r, c, bmp.pixels[static_cast<std::size_t>(r / k * bmp.stride() + c / k)]);
  }
  return big;
}

Bitmap cropped(const Bitmap& bmp, int left, int bottom, int width, int height) {
  Bitmap cut(width, height);
  for (std::int64_t r = 0; r < height; ++r) {
    for (std::int64_t c = 0; c < width; ++c)
      cut.put(r, c, bmp.pixels[static_cast<std::size_t>((r + bottom) * bmp.stride() + c + left)]);
  }
  return cut;
}

// The sold wood cell painted over in the background's colour.
std::string one_cell_painted_out() {
  Bitmap bmp = screenshot_bitmap();
  paint_over_cell(bmp, sold_row, first_column, 0);
  return png_file(bmp);
}

const std::string painted_out_table =
    "             wood      gold     stone      food      iron      coal\n"
    "gathered    12345       678      9012   1234567      4321      1000\n"
    "bought        100        10       200         0        50        25\n"
    "sold            ?         0       300       500         0         0\n";

const RunCase kind_cases[] = {
    with_args({"Png",
               config,
               {made("shot.png", screenshot_png)},
               "",
               opening() + shown("shot.png", game_results, game_table) + closing(),
               "",
               0},
              {"shot.png"}),
    // The signature decides, not the name.
    {"PngNamedLikeABmp",
     config,
     {made("p.bmp", screenshot_png)},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    {"TwentyFourBitBmp",
     config,
     {made("p.bmp", [] { return truecolour_bmp(screenshot_bitmap(), 24); })},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    {"ThirtyTwoBitBmpStoredTopDown",
     config,
     {made("p.bmp", [] { return truecolour_bmp(screenshot_bitmap(), 32, true); })},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    {"PaletteReordered",
     config,
     {made("p.bmp", [] { return reordered_bmp(screenshot_bitmap(), 0x40); })},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "zaq: ./p.bmp: the digits are in palette index 0x73, not the game's 0x33, and were read in "
     "it\n",
     0},
    {"SmallPng",
     config,
     {made("p.bmp", [] { return png_file(screenshot_bitmap(game, 1000, 700)); })},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "zaq: ./p.bmp is 1000x700 pixels, smaller than the 1002x681 statistics screen; its numbers "
     "may be misread\n",
     0},
    {"Jpeg",
     config,
     {{"p.bmp", "\xff\xd8\xff\xe0" + std::string(100, 'j')}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is a JPEG, whose colours are not the game's: save the screenshot as BMP or "
     "PNG\n",
     1},
    {"NotAPicture",
     config,
     {{"p.bmp", "Just some notes about the game, no picture at all.\n"}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is not a BMP or PNG picture\n",
     1},
    // Read as nothing, not as a game of zeros: the size says why.
    with_args({"ScreenshotScaledTwice",
               config,
               {made("double.png", [] { return png_file(scaled(screenshot_bitmap(), 2)); })},
               "",
               opening() + parsing("double.png", "") + closing(),
               "zaq: double.png: no number in any of the 18 cells: it is 2048x1536 pixels, twice "
               "the game's 1024x768; save the screenshot with the game's own key, unscaled\n",
               1},
              {"double.png"}),
    with_args({"ScreenshotCropped",
               config,
               {made("cropped.png",
                     [] { return png_file(cropped(screenshot_bitmap(), 15, 25, 994, 718)); })},
               "",
               opening() + parsing("cropped.png", "") + closing(),
               "zaq: cropped.png: no number in any of the 18 cells: it is 994x718 pixels, not the "
               "game's 1024x768; save the whole screen with the game's own key, at 1024x768, "
               "neither cut nor scaled\n",
               1},
              {"cropped.png"}),
    // The ink is the colour in which the most cells show a number.
    with_args(
        {"PngWithACellPaintedOut",
         config,
         {made("shot.png", one_cell_painted_out)},
         "",
         opening() + shown("shot.png", market("1.279956", "67.368421", "310"), painted_out_table) +
             closing(),
         "zaq: shot.png: no digit in 1 of the 18 cells (sold wood); check sold wood against the "
         "game\n",
         0},
        {"shot.png"}),
    {"NumbersInTwoColours",
     config,
     {made("p.bmp", two_colours)},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is ambiguous: every cell shows a number in 2 colours (#606060 and #f0c830), "
     "and they read differently: use the statistics screen as the game saved it\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Run, testing::ValuesIn(kind_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
