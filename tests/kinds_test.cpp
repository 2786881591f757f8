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
    {"NumbersInTwoColours",
     config,
     {made("p.bmp", two_colours)},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is ambiguous: every cell shows a number in 2 colours (#606060 and #f0c830), "
     "and they read differently; is it the statistics screen?\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Run, testing::ValuesIn(kind_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
