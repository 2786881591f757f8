// Whole runs of the program in a fresh folder: the exact standard output,
// standard error and exit status. ZAQ_COMMAND names the program to run, so
// the same cases check the Windows build under Wine.
#include "e2e.h"

#include <string>

#include "fixture.h"
#include "formats.h"

namespace {

// Changes only the depth stated in the header and leaves the pixel data at its old length. With 24
// the header promises more bytes than the file has, which is why TwentyFourBitPicture expects the
// message about a picture cut short rather than one about its depth.
std::string with_bpp(std::uint16_t bpp) {
  // A copy on purpose: screenshot() hands out bytes shared by every case with the same picture,
  // and the change below must not reach them.
  std::string f = screenshot().str();
  put_le16(f, bpp_at, bpp);
  return f;
}

// The game's numbers on another screen: a list in the same font, where the
// statistics screen has no cells.
std::string another_screen() {
  // The size is that of the default screenshot, so no warning about a small picture can mix into
  // the expected errors; the missing numbers are the only thing left to report.
  Bitmap bmp(1024, 768, 0x10);
  for (int line = 0; line < 12; ++line) {
    bmp.paint(700 - 24 * line, 40, std::to_string(1000 + 77 * line), legible_font);
    bmp.paint(700 - 24 * line, 300, std::to_string(37 * line), legible_font);
  }
  return bmp.file();
}

// Four letters of two bytes each in UTF-8, written as escapes so that the bytes do not depend on
// how this source is saved. It serves as a file name, as typed input and as a folder in the
// prefix.
const std::string cyrillic = "\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0";  // a game

// Expected on standard error with status 0, since a missing config.txt does not stop the run. With
// all three coefficients 0 only food counts, so MissingConfig expects food_alone: 1234567
// gathered, nothing bought and 500 sold.
const std::string no_config =
    "zaq: cannot open config.txt: No such file or directory; using an empty prefix and 0 for "
    "ks, ki and kg\n";

// The fields stand in RunCase's order: name, config.txt, files, typed input, output, errors and
// status, then any Windows variants. Status 1 goes with a block without results; a mere warning
// keeps the results and status 0. The coefficients that survive a faulty config.txt show in the
// numbers. In ConfigWithTwoFields ks is 2 and the others 0, so 21357 * 2 + 1234567 = 1277281 is
// gathered, and 600 bought against 1100 sold is 54.545455%. ReadingsThatWrapToMinusOneAndTwo reads
// cells as signed 32-bit numbers: 4294967294 is -2, so 2 bought against -2 sold gives -100% and a
// balance of -4.
const RunCase run_cases[] = {
    {"MarketGame",
     "shots/ 1.5 2 4\r\n",
     {{"shots/stats.bmp", screenshot()}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", game_results),
     "",
     0},
    {"GameWithoutMarket",
     "shots/ 1.5 2 4\r\n",
     {{"shots/stats.bmp", screenshot({game.gathered, game.bought, {}})}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", gathered("1.279956") + "No market game\n"),
     "",
     0},
    {"TypedNameWithTwoWords",
     "shots/ 1.5 2 4\r\n",
     {{"shots/stats.bmp", screenshot()}},
     "stats extra words\n",
     dialogue("shots/", "shots/stats.bmp", game_results),
     "",
     0},
    {"EmptyLinesBeforeTheName",
     "shots/ 1.5 2 4",
     {{"shots/stats.bmp", screenshot()}},
     "\n\n  \t stats\n",
     dialogue("shots/", "shots/stats.bmp", game_results),
     "",
     0},
    {"TopDownScreenshot",
     "shots/ 1.5 2 4",
     {{"shots/stats.bmp", screenshot(game, 1024, -768)}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", game_results),
     "",
     0},
    {"WideScreenshot",
     "shots/ 1.5 2 4",
     {{"shots/stats.bmp", screenshot(game, 1366, 768)}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", game_results),
     "",
     0},
    {"ExtendedPrecision",
     "./ 1.3 0 0",
     {{"p.bmp", screenshot({{"90"}, {"1"}, {"11"}})}},
     "p\n",
     dialogue("./", "./p.bmp", market("116", "9.090909", "13")),
     "",
     0},
    {"NameWithoutExtensionGetsItAnyway",
     "./ 1.5 2 4",
     {{"stats.bmp.bmp", screenshot()}},
     "stats.bmp\n",
     dialogue("./", "./stats.bmp.bmp", game_results),
     "",
     0},
    // Explorer hides extensions: the name as a player sees it.
    {"TypedNameWithItsExtension",
     "./ 1.5 2 4",
     {{"sample.bmp", screenshot()}},
     "sample.bmp\n",
     dialogue("./", "./sample.bmp", game_results),
     "",
     0},
    {"TypedNameOfAPng",
     "./ 1.5 2 4",
     {made("shot.png", screenshot_png)},
     "shot\n",
     dialogue("./", "./shot.png", game_results),
     "",
     0},
    // The game's own name stays first; a folder is not a picture to fall
    // back on.
    {"TypedNameOfBothBmpAndPng",
     "./ 1.5 2 4",
     {{"shot.bmp", screenshot({game.gathered, game.bought, {}})}, made("shot.png", screenshot_png)},
     "shot\n",
     dialogue("./", "./shot.bmp", gathered("1.279956") + "No market game\n"),
     "",
     0},
    {"TypedNameOfAFolderBesideAPng",
     "./ 1.5 2 4",
     {{"shot", "", true}, made("shot.png", screenshot_png)},
     "shot\n",
     dialogue("./", "./shot.png", game_results),
     "",
     0},
    {"EndOfInputBeforeAName",
     "shots/ 1.5 2 4",
     {{"shots/.bmp", screenshot()}},
     "",
     dialogue("shots/", "shots/.bmp", game_results),
     "",
     0},
    // A picture that cannot be read: said once, and no result made from it.
    {"MissingPicture",
     "shots/ 1.5 2 4",
     {},
     "none\n",
     dialogue("shots/", "shots/none.bmp", ""),
     "zaq: cannot open shots/none.bmp: No such file or directory\n",
     1},
    {"TwentyFourBitPicture",
     "./ 1.5 2 4",
     {{"p.bmp", with_bpp(24)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is cut short: save the screenshot again\n",
     1},
    {"PictureShorterThanItsHeader",
     "./ 1.5 2 4",
     {{"p.bmp", screenshot().str().substr(0, 12)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is cut short: save the screenshot again\n",
     1},
    // Cells can show the numbers that mean failure to draw's callers.
    {"ReadingsThatWrapToMinusOneAndTwo",
     "./ 0 0 0",
     {{"p.bmp",
       screenshot({{"", "", "", "4294967295"}, {"", "", "", "2"}, {"", "", "", "4294967294"}})}},
     "p\n",
     dialogue("./", "./p.bmp", market("-1", "-100", "-4")),
     "",
     0},
    {"MissingConfig",
     std::nullopt,
     {{"stats.bmp", screenshot()}},
     "stats\n",
     dialogue("", "stats.bmp", food_alone),
     no_config,
     0},
    {"ConfigWithTwoFields",
     "shots/ 2",
     {{"shots/stats.bmp", screenshot()}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", market("1.277281", "54.545455", "500")),
     "zaq: config.txt has only 2 of its 4 fields (prefix ks ki kg); using 0 for ki and kg\n",
     0},
    {"ConfigWithDecimalComma",
     "shots/ 1,5 2 4",
     {{"shots/stats.bmp", screenshot()}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", market("1.255924", "37.5", "500")),
     "zaq: config.txt: ks is \"1,5\": a comma ends a number, so ks is 1 and ki and kg are 0; "
     "write 1.5\n",
     0},
    {"CoefficientBeyondDouble",
     "shots/ 1.5 1e400 4",
     {{"shots/stats.bmp", screenshot()}},
     "stats\n",
     dialogue("shots/", "shots/stats.bmp", market("1.266602", "47.368421", "500")),
     "zaq: config.txt: ki is too large (\"1e400\"); using 0 for ki and kg\n",
     0},
    {"NarrowPicture",
     "./ 1.5 2 4",
     {{"p.bmp", screenshot(game, 1000, 700)}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "zaq: ./p.bmp is 1000x700 pixels, smaller than the 1002x681 statistics screen; its numbers "
     "may be misread\n",
     0},
    {"LowTopDownPicture",
     "./ 1.5 2 4",
     {{"p.bmp", screenshot(game, 1024, -600)}},
     "p\n",
     dialogue("./", "./p.bmp", market("0", "67.368421", "310")),
     "zaq: ./p.bmp is 1024x600 pixels, smaller than the 1002x681 statistics screen; its numbers "
     "may be misread\n",
     0},
    {"LongPrefixAndName",
     "screenshots-of-the-long-winter-campaign/ 1.5 2 4",
     {{"screenshots-of-the-long-winter-campaign/statistics-after-the-siege.bmp", screenshot()}},
     "statistics-after-the-siege\n",
     dialogue("screenshots-of-the-long-winter-campaign/",
              "screenshots-of-the-long-winter-campaign/statistics-after-the-siege.bmp",
              game_results),
     "",
     0},
    // The game writes a number, 0 at least, in every cell. A picture
    // without one is not the statistics screen, and gets no results.
    {"EmptyStatisticsScreen",
     "./ 1.5 2 4",
     {{"p.bmp", screenshot_with_empty_cells({})}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     no_number("./p.bmp"),
     1},
    {"ScreenshotOfAnotherScreen",
     "./ 1.5 2 4",
     {{"p.bmp", another_screen()}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     no_number("./p.bmp"),
     1},
    {"TwoEmptyCells",
     "./ 1.5 2 4",
     {{"p.bmp", screenshot_with_empty_cells(
                    {game.gathered, game.bought, {"0", "", "300", "500", "", "0"}})}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "zaq: ./p.bmp: no digit in 2 of the 18 cells (sold gold, sold iron); check those numbers "
     "against the game\n",
     0},
    {"OneEmptyCell",
     "./ 1.5 2 4",
     {{"p.bmp", screenshot_with_empty_cells(
                    {{"12345", "678", "9012", "", "4321", "1000"}, game.bought, game.sold})}},
     "p\n",
     dialogue("./", "./p.bmp", market("45389", "67.368421", "310")),
     "zaq: ./p.bmp: no digit in 1 of the 18 cells (gathered food); check gathered food against the "
     "game\n",
     0},
    // Names in any language, typed through a pipe in UTF-8.
    {"CyrillicTypedName",
     "./ 1.5 2 4",
     {{cyrillic + ".bmp", screenshot()}},
     cyrillic + "\n",
     dialogue("./", "./" + cyrillic + ".bmp", game_results),
     "",
     0},
    {"AccentedTypedName",
     "./ 1.5 2 4",
     {{"caf\xc3\xa9.bmp", screenshot()}},
     "caf\xc3\xa9\n",
     dialogue("./", "./caf\xc3\xa9.bmp", game_results),
     "",
     0},
    {"PrefixInUtf8",
     cyrillic + "/ 1.5 2 4",
     {{cyrillic + "/stats.bmp", screenshot()}},
     "stats\n",
     dialogue(cyrillic + "/", cyrillic + "/stats.bmp", game_results),
     "",
     0},
    // What Notepad saves as "ANSI": on Windows the code page's é, elsewhere
    // the byte it is.
    {"PrefixInTheAnsiCodePage",
     "caf\xe9/ 1.5 2 4",
     {{"caf\xe9/stats.bmp", screenshot()}, {"caf\xc3\xa9/stats.bmp", screenshot()}},
     "stats\n",
     dialogue("caf\xe9/", "caf\xe9/stats.bmp", game_results),
     "",
     0,
     std::nullopt,
     {},
     dialogue("caf\xc3\xa9/", "caf\xc3\xa9/stats.bmp", game_results)},
    // 5 + (2^31 - 1) * 2^33 = 2^64 - 2^33 + 5, whose low 32 bits are 5.
    {"CountBeyond2To63",
     "./ 8589934592 0 0",
     {{"p.bmp", screenshot({{"2147483647", "", "", "5"}, {}, {}})}},
     "p\n",
     dialogue("./", "./p.bmp", gathered("5") + "No market game\n"),
     "",
     0},
    // Notepad's UTF-8 starts with a byte-order mark; elsewhere it is text.
    {"ConfigWithAByteOrderMark",
     "\xef\xbb\xbf./ 1.5 2 4\r\n",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    {"ByteOrderMarkInsideConfig",
     "./ \xef\xbb\xbf"
     "1.5 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", food_alone),
     "zaq: config.txt: ks is not a number (\"\\xef\\xbb\\xbf1.5\"); using 0 for ks, ki and kg\n",
     0},
    {"ByteOrderMarkAfterWhiteSpace",
     " \xef\xbb\xbf./ 1.5 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("\xef\xbb\xbf./", "\xef\xbb\xbf./p.bmp", ""),
     "zaq: cannot open \xef\xbb\xbf./p.bmp: No such file or directory\n",
     1},
    {"MissingPictureTypedWithMoreWords",
     "./ 1.5 2 4",
     {},
     "my stats\n",
     dialogue("./", "./my.bmp", ""),
     "zaq: cannot open ./my.bmp: No such file or directory; only the first word of the line is "
     "used\n",
     1},
};

// Both outputs in one file, as a console window shows them: each message
// stands before the results it explains, on Windows as well.
const std::string small_and_empty =
    "zaq: ./p.bmp is 1000x700 pixels, smaller than the 1002x681 statistics screen; its numbers "
    "may be misread\n";
// The same text as in OneEmptyCell, but expected inside the picture's block. The results after it
// lack the unread food: 1279956.5 less 1234567 is 45389.5, shown as 45389, while the market
// figures stay those of the full game.
const std::string one_empty =
    "zaq: ./p.bmp: no digit in 1 of the 18 cells (gathered food); check gathered food against the "
    "game\n";

// A merged case must leave its expected errors empty, because wait_program returns no separate
// errors for it; the messages belong in the expected output instead.
RunCase merged(RunCase c) {
  c.merged = true;
  return c;
}

// Both outputs share one file position, so the file holds the bytes in the order they were really
// written. Output that the program still held in a buffer while it wrote a message would land
// after that message and fail the case. The expected text is put together from opening, parsing
// and closing, since dialogue has no place for the config.txt warning, which comes between the
// opening lines and the prompt. That last case also has status 1, from the missing picture, not
// from the warning.
const RunCase merged_cases[] = {
    merged({"SizeWarningBeforeTheResults",
            "./ 1.5 2 4",
            {{"p.bmp", screenshot(game, 1000, 700)}},
            "p\n",
            opening() + "Enter name of bmp-file ./" +
                parsing("./p.bmp", small_and_empty + game_results) + closing(),
            "",
            0}),
    merged(
        {"NoDigitWarningBeforeTheResults",
         "./ 1.5 2 4",
         {{"p.bmp", screenshot_with_empty_cells(
                        {{"12345", "678", "9012", "", "4321", "1000"}, game.bought, game.sold})}},
         "p\n",
         opening() + "Enter name of bmp-file ./" +
             parsing("./p.bmp", one_empty + market("45389", "67.368421", "310")) + closing(),
         "",
         0}),
    merged({"ConfigWarningAndErrorInTheirPlaces",
            "./ 1,5 2 4",
            {},
            "p\n",
            opening() +
                "zaq: config.txt: ks is \"1,5\": a comma ends a number, so ks is 1 and ki and "
                "kg are 0; write 1.5\n"
                "Enter name of bmp-file ./" +
                parsing("./p.bmp", "zaq: cannot open ./p.bmp: No such file or directory\n") +
                closing(),
            "",
            1}),
};

// The lambda makes each case's name the last part of its test's name, as in
// Merged/Run.PrintsExactly/SizeWarningBeforeTheResults. Google Test therefore needs the names to
// be unique within a table and made of letters and digits, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Merged, Run, testing::ValuesIn(merged_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The prefix Runs keeps these apart from the Merged ones, as both use the same Run fixture and the
// same test body in e2e.cpp. A new row in run_cases becomes a test without any change here.
INSTANTIATE_TEST_SUITE_P(Runs, Run, testing::ValuesIn(run_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Checks the example's files as they are on disk, so a change to its config.txt or picture that
// alters the results fails here. With 1.3, 2.5 and 4 for ks, ki and kg, and the numbers of
// sample_table, bought is 1700 * 1.3 + 3000 * 2.5 + 20000 = 29710 and sold is 250 * 1.3 + 15000 *
// 2.5 + 4500 * 4 = 55825. That gives 53.219884% and a balance of 26115.
TEST(Example, RunsAsTheReadmeShows) {
  // Made inside the test, not in a table like the cases above, so the files are read only when
  // this test runs. The directory is a string literal from the build, joined to each file name at
  // compile time.
  RunCase example{"Example",
                  read_file(ZAQ_EXAMPLE_DIR "/config.txt"),
                  {{"sample.bmp", read_file(ZAQ_EXAMPLE_DIR "/sample.bmp")}},
                  "sample\n",
                  dialogue("./", "./sample.bmp", market("1.913460", "53.219884", "26115")),
                  "",
                  0};
  check_run(example);
}

}  // namespace
