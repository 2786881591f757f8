// Whole runs on pictures close to a statistics screen: numbers anywhere in
// their cells in a busy font read exactly; speckle and the digits' shade are
// never a game; a stray mark makes the game unsure, and says so wherever its
// results stand. A folder names each damaged screen and groups what it
// passes over; names reach the terminal as text.
#include <string>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"

namespace {

const std::string config = example_config;
// The sample's table with its doubted cell, the stone sold, marked.
const std::string stray_table =
    "             wood      gold     stone      food      iron      coal\n"
    "gathered   184500     31200     98750   1204310     64000     22450\n"
    "bought       1200         0       500     20000         0      3000\n"
    "sold            0      4500      250?         0     15000         0\n";

Font busy_font() {
  Font font;
  font.busy = true;
  return font;
}

std::string anywhere() {
  Bitmap bmp(1024, 768, 0x10);
  paint_screen_anywhere(bmp, sample_screen, busy_font(), 5);
  return bmp.file();
}

std::string speckled() {
  Bitmap bmp(1024, 768, 0x10);
  speckle(bmp, 80, legible_font.ink, 17);
  return png_file(bmp);
}

// A mark of two ink pixels 40 columns into the sold stone's cell, beyond
// its number, 250.
Bitmap stray_bitmap() {
  Bitmap bmp = sample_screenshot();
  const std::int64_t stone = first_column + 2 * column_step;
  bmp.put(sold_row + 3, stone + 40, legible_font.ink);
  bmp.put(sold_row + 4, stone + 40, legible_font.ink);
  return bmp;
}

File stray_at(const std::string& path) {
  return made(path, [] { return stray_bitmap().file(); });
}

std::string stray_warning(const std::string& path) {
  return "zaq: " + path +
         ": doubtful number in 1 of the 18 cells (sold stone: 250?, ink beside the digits); check "
         "that number against the picture\n";
}

std::string advice() {
  return "; it is another screen or picture: open the statistics screen in the game and save it "
         "with the game's own key\n";
}

const std::string header =
    "picture,gathered wood,gathered gold,gathered stone,gathered food,gathered iron,gathered "
    "coal,bought wood,bought gold,bought stone,bought food,bought iron,bought coal,sold wood,sold "
    "gold,sold stone,sold food,sold iron,sold coal,gathered total,ZAQ,market balance,message\n";

const RunCase picture_cases[] = {
    with_args({"NumbersAnywhereInABusyFont",
               config,
               {made("shot.bmp", anywhere)},
               "",
               opening() + shown("shot.bmp", sample_results(), sample_table()) + closing(),
               "",
               0},
              {"shot.bmp"}),
    with_args({"SpeckleIsNoGame",
               config,
               {made("speckle.png", speckled)},
               "",
               opening() + parsing("speckle.png", "") + closing(),
               "zaq: speckle.png: no number in any of the 18 cells" + advice(),
               1},
              {"speckle.png"}),
    // Moved a row, the digits' ink no longer stands on the templates' rows,
    // and their shade beside it is never taken for it.
    with_args({"ShadeIsNeverTheInk",
               config,
               {made("moved.bmp", [] { return moved(sample_screenshot(), -1).file(); })},
               "",
               opening() + parsing("moved.bmp", "") + closing(),
               "zaq: moved.bmp: no number in any of the 18 cells" + advice(),
               1},
              {"moved.bmp"}),
    with_args({"StrayMarkKeepsTheReadingAndDoubtsIt",
               config,
               {stray_at("stray.bmp")},
               "",
               opening() + shown("stray.bmp", sample_results(), stray_table) + closing(),
               stray_warning("stray.bmp"),
               0},
              {"stray.bmp"}),
    with_args({"UnsureGameIsMarkedInTheSummary",
               config,
               {{"game1.bmp", screenshot(food_game)}, stray_at("stray.bmp")},
               "",
               opening() + shown("game1.bmp", food_results, food_table) +
                   shown("stray.bmp", sample_results(), stray_table) +
                   "picture        gathered total          ZAQ   market balance\n"
                   "game1.bmp               98750    no market                -\n"
                   "stray.bmp             1913460   53.219884%            26115   unsure\n"
                   "season                  98750    no market                -   1 game, 1 "
                   "unsure left out\n\n" +
                   closing(),
               stray_warning("stray.bmp"),
               0},
              {"game1.bmp", "stray.bmp"}),
    with_args(
        {"UnsureGameIsMarkedInTheCsv",
         config,
         {stray_at("stray.bmp")},
         "",
         header + "stray.bmp,184500,31200,98750,1204310,64000,22450,1200,0,500,20000,0,3000,0,"
                  "4500,250,0,15000,0,1913460,53.219884,26115,\"unsure; stray.bmp: doubtful "
                  "number in 1 of the 18 cells (sold stone: 250?, ink beside the digits); check "
                  "that number against the picture\"\n",
         stray_warning("stray.bmp"),
         0},
        {"--csv", "stray.bmp"}),
};

INSTANTIATE_TEST_SUITE_P(Screens, Run, testing::ValuesIn(picture_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Folders ---------------------------------------------------------------

std::string compressed() {
  std::string f = sample_screenshot().file();
  put_le32(f, 30, 1);  // RLE8
  return f;
}

// Seven cells blank: more than a row's worth, not a game, and of the game's
// size a statistics screen partly read.
std::string partly() {
  Screen screen = sample_screen;
  screen.sold = {};
  screen.bought[0] = "";
  return statistics_screen(screen, 1024, 768, legible_font).file();
}

std::string half_png() {
  const std::string png = png_file(sample_screenshot());
  return png.substr(0, png.size() / 2);
}

// The folder's blocks and messages, its paths made with sep.
std::string damaged_out(const std::string& sep) {
  const std::string s = "shots" + sep;
  return opening() + parsing(s + "broken.png", "") + parsing(s + "cut.bmp", "") +
         shown(s + "game1.bmp", sample_results(), sample_table()) + parsing(s + "locked.bmp", "") +
         parsing(s + "partly.bmp", "") + parsing(s + "rle.bmp", "") +
         "1 statistics screen read, 5 damaged, 4 other files passed over\n"
         "passed over: 1 other picture (map.bmp), 1 JPEG (forum 2.jpg: save it as BMP or PNG), "
         "1 GIF (anim.gif: save it as BMP or PNG), 1 other file\n\n" +
         closing();
}

std::string damaged_err(const std::string& sep) {
  const std::string s = "zaq: shots" + sep;
  return s + "broken.png is cut short: save the screenshot again\n" + s +
         "cut.bmp is cut short: save the screenshot again\n" + "zaq: cannot open shots" + sep +
         "locked.bmp: Permission denied\n" + s +
         "partly.bmp: the statistics screen, partly read: a number of the game's font in only "
         "11 of the 18 cells; something covers the others or paints them out: save the "
         "screenshot again with nothing over the numbers\n" +
         s + "rle.bmp is an RLE-compressed BMP: save it uncompressed\n";
}

// Names that would move the cursor or write over a line, and letters of
// two bytes each, which the summary lines up by what a terminal shows.
const std::string escape_name = "\x1b[2Jgame.bmp", return_name = "over\rwrite.bmp",
                  cyrillic_name = "\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0.bmp";

const RunCase folder_cases[] = {
    [] {
      RunCase c = with_args(
          {"FolderNamesEachDamagedScreen",
           config,
           {sample_at("shots/game1.bmp"),
            made("shots/cut.bmp", [] { return sample_screenshot().file().substr(0, 500000); }),
            made("shots/rle.bmp", compressed),
            with_mode(sample_at("shots/locked.bmp"), 0),
            made("shots/broken.png", half_png),
            made("shots/partly.bmp", partly),
            {"shots/map.bmp", screenshot_with_empty_cells({})},
            {"shots/forum 2.jpg", "\xff\xd8\xff\xe0 a photograph"},
            {"shots/anim.gif", "GIF89a a cartoon"},
            {"shots/notes.txt", "Won the third game.\n"},
            sample_at("shots/old/game3.bmp"),
            with_mode({"shots/old", "", true}, 0)},
           "",
           damaged_out("/"),
           damaged_err("/"),
           1,
           damaged_err("\\"),
           {},
           damaged_out("\\")},
          {"shots"});
      c.without_root = true;
      return c;
    }(),
    // Listed, but no file inside it can be read.
    [] {
      RunCase c = with_args({"FolderThatCannotBeEntered",
                             config,
                             {sample_at("shots/game.bmp"), with_mode({"shots", "", true}, 0444)},
                             "",
                             opening() + closing(),
                             "zaq: cannot read shots: Permission denied\n",
                             1},
                            {"shots"});
      c.without_root = true;
      return c;
    }(),
    // Windows allows no control characters in names: Wine lists such names
    // of Linux files as they are, escaped here too, and cannot open them.
    with_args(
        {"ControlCharactersInNamesAreEscaped",
         config,
         {sample_at("names/" + escape_name), {"names/" + return_name, screenshot(food_game)}},
         "",
         opening() + shown("names/\\x1b[2Jgame.bmp", sample_results(), sample_table()) +
             shown("names/over\\rwrite.bmp", food_results, food_table) +
             "picture              gathered total          ZAQ   market balance\n"
             "\\x1b[2Jgame.bmp             1913460   53.219884%            26115\n"
             "over\\rwrite.bmp               98750    no market                -\n"
             "season                      2012210   53.219884%            26115   2 games\n\n"
             "2 statistics screens read, 0 other files passed over\n\n" +
             closing(),
         "",
         0,
         "zaq: cannot open names\\\\x1b[2Jgame.bmp: Invalid argument\n"
         "zaq: cannot open names\\over\\rwrite.bmp: Invalid argument\n"
         "zaq: names: no statistics screen among its 2 files\n",
         {},
         opening() + parsing("names\\\\x1b[2Jgame.bmp", "") +
             parsing("names\\over\\rwrite.bmp", "") +
             "0 statistics screens read, 2 damaged, 0 other files passed over\n\n" + closing(),
         "",
         "",
         0,
         0,
         false,
         false,
         1},
        {"names"}),
    // Letters of two bytes each: the summary lines them up by what a terminal
    // shows, not by their bytes.
    [] {
      const std::string sep_names[] = {"/", "\\"};
      RunCase c = with_args(
          {"SummaryLinesUpNamesByTheirLetters",
           config,
           {sample_at("names/" + cyrillic_name), {"names/game.bmp", screenshot(food_game)}},
           "",
           "",
           "",
           0},
          {"names"});
      const auto out = [&](const std::string& sep) {
        const std::string first = "names" + sep + "game.bmp",
                          second = "names" + sep + cyrillic_name;
        return opening() + shown(first, food_results, food_table) +
               shown(second, sample_results(), sample_table()) +
               // Named as they stand in the folder, lined up by their letters.
               "picture       gathered total          ZAQ   market balance\n"
               "game.bmp               98750    no market                -\n" +
               cyrillic_name +
               "             1913460   53.219884%            26115\n"
               "season               2012210   53.219884%            26115   2 games\n\n"
               "2 statistics screens read, 0 other files passed over\n\n" +
               closing();
      };
      c.out = out(sep_names[0]);
      c.windows_out = out(sep_names[1]);
      return c;
    }(),
};

INSTANTIATE_TEST_SUITE_P(Folders, Run, testing::ValuesIn(folder_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
