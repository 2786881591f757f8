// The numbers read, as a player checks them: the table after each picture
// on the command line, and --csv, a line per picture for a spreadsheet.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"
#include "tempdir.h"

namespace {

// Runs the program on drawn screenshots and compares its standard output, standard error and exit
// status with exact expected text, for the table after a picture and for --csv. Cases in
// table_cases give settings, files, typed input and expected results, with_args adds the command
// line, and the shared suite Run executes them. The expected CSV is joined from the header and
// number strings below, so a changed column touches those strings and the result fields typed
// after them. Two tests stand apart: one needs file names that Windows cannot hold, the other
// takes its expected text from the program's own help.
const std::string config = "./ 1.5 2 4";

// Ten digits that wrap, as the valuation takes them: 2^31 is -2^31, 2^32 - 1
// is -1, and 9999999999 is 1410065407.
const Screen wrapping{
    {"2147483648", "0", "0", "4294967295", "0", "0"},
    {"0", "9999999999", "0", "0", "0", "0"},
    {"0", "0", "0", "5", "0", "0"},
};
// A wide number widens its own column alone: wood grows to fit the eleven characters of
// -2147483648 and gold the ten of 1410065407, while stone to coal keep the width they have in
// TableMarksCellsWithoutADigit. With all coefficients 0 only food counts, so the results beside
// this table are -1 gathered, ratio 0 and balance 5.
const std::string wrapping_table =
    "                wood       gold     stone      food      iron      coal\n"
    "gathered -2147483648          0         0        -1         0         0\n"
    "bought             0 1410065407         0         0         0         0\n"
    "sold               0          0         0         5         0         0\n";

// Makes 23 columns: the picture, 18 readings, three results and the message. The readings run row
// by row in the screen's order of resources, wood first and food fourth, unlike the Row fields of
// the valuation tests, where food leads.
const std::string header =
    "picture,gathered wood,gathered gold,gathered stone,gathered food,gathered iron,gathered "
    "coal,bought wood,bought gold,bought stone,bought food,bought iron,bought coal,sold wood,sold "
    "gold,sold stone,sold food,sold iron,sold coal,gathered total,ZAQ,market balance,message\n";
// The result fields beside these numbers follow from config, which weighs wood and stone by 1.5,
// iron and coal by 2, gold by 4 and food by 1. Gathered is 1234567 + 32035.5 + 10642 + 2712 =
// 1279956.5, cut to 1279956; bought is worth 640 and sold 950, so the ratio is 640 / 950 =
// 67.368421 percent and the balance 950 - 640 = 310.
const std::string game_numbers =
    "12345,678,9012,1234567,4321,1000,100,10,200,0,50,25,0,0,300,500,0,0";
// The sold row is all zeros, which makes no market: the gathered total stays 1279956, but ratio
// and balance are left empty instead of being written as 0.
const std::string no_market_numbers =
    "12345,678,9012,1234567,4321,1000,100,10,200,0,50,25,0,0,0,0,0,0";
// The 22 commas end the picture's name and hold 21 empty fields, 18 readings and 3 results, so
// that an unread picture cannot pass for one full of zeros. The parentheses matter: braces would
// make a string of two characters, code 22 and a comma.
const std::string empty_fields(22, ',');  // readings and results, then the message

// A CSV field that holds a quote or a comma is wrapped in quotes and its inner quotes are doubled;
// a space alone, as in "no market.bmp", needs none.
const std::string quoted_missing = "\"say \"\"hi\"\".bmp\"";

// A warning leaves the exit status at 0, while a picture that cannot be read makes it 1 and the
// pictures after it still get their lines. The CSV's message field repeats the text of standard
// error without its "zaq: " prefix, joins several messages with "; " and puts "unsure" in front
// where an empty cell leaves the results in doubt.
const RunCase table_cases[] = {
    with_args({"WrappedAndNegativeReadings",
               "./ 0 0 0",
               {{"p.bmp", screenshot(wrapping)}},
               "",
               opening() + shown("p.bmp", market("-1", "0", "5"), wrapping_table) + closing(),
               "",
               0},
              {"p.bmp"}),
    // The dialogue stays as it was: no table.
    {"DialogueShowsNoTable",
     config,
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    with_args(
        {"CsvOfPicturesGoodMissingAndWithoutAMarket",
         config,
         {{"game, first.bmp", screenshot()},
          {"no market.bmp", screenshot({game.gathered, game.bought, {}})}},
         "",
         header + "\"game, first.bmp\"," + game_numbers + ",1279956,67.368421,310,\n" +
             quoted_missing + empty_fields + "\"cannot open say \"\"hi\"\".bmp: No such file or " +
             "directory\"\n" + "no market.bmp," + no_market_numbers + ",1279956,,,\n",
         "zaq: cannot open say \"hi\".bmp: No such file or directory\n",
         1,
         // Windows has no file names with quotes.
         "zaq: cannot open say \"hi\".bmp: Invalid argument\n",
         {},
         header + "\"game, first.bmp\"," + game_numbers + ",1279956,67.368421,310,\n" +
             quoted_missing + empty_fields +
             "\"cannot open say \"\"hi\"\".bmp: Invalid argument\"\n" + "no market.bmp," +
             no_market_numbers + ",1279956,,,\n"},
        {"--csv", "game, first.bmp", "say \"hi\".bmp", "no market.bmp"}),
    with_args(
        {"CsvOfAPictureWithTwoMessages",
         config,
         {made("p.bmp", [] { return reordered_bmp(screenshot_bitmap(game, 1000, 768), 0x40); })},
         "",
         header + "p.bmp," + game_numbers + ",1279956,67.368421,310," +
             "\"p.bmp is 1000x768 pixels, smaller than the 1002x681 statistics screen; "
             "its numbers may be misread; p.bmp: the digits are in palette index 0x73, not "
             "the game's 0x33, and were read in it\"\n",
         "zaq: p.bmp is 1000x768 pixels, smaller than the 1002x681 statistics screen; its "
         "numbers may be misread\n"
         "zaq: p.bmp: the digits are in palette index 0x73, not the game's 0x33, and were "
         "read in it\n",
         0},
        {"--csv", "p.bmp"}),
    with_args({"CsvMessagesJoinedAndQuoted",
               config,
               {{"p.bmp", screenshot_with_empty_cells(
                              {game.gathered, game.bought, {"0", "", "300", "500", "", "0"}})}},
               "",
               // An unsure game: its results stand, and are marked.
               header + "p.bmp," + game_numbers +
                   ",1279956,67.368421,310,\"unsure; p.bmp: no digit in 2 of the 18 cells (sold "
                   "gold, sold iron); check those numbers against the game\"\n",
               "zaq: p.bmp: no digit in 2 of the 18 cells (sold gold, sold iron); check those "
               "numbers against the game\n",
               0},
              {"--csv", "p.bmp"}),
    // A cell that shows no digit was not read: its 0 is no reading.
    with_args({"TableMarksCellsWithoutADigit",
               config,
               {{"p.bmp", screenshot_with_empty_cells(
                              {game.gathered, game.bought, {"0", "", "300", "500", "", "0"}})}},
               "",
               opening() +
                   shown("p.bmp", game_results,
                         "             wood      gold     stone      food      iron      coal\n"
                         "gathered    12345       678      9012   1234567      4321      1000\n"
                         "bought        100        10       200         0        50        25\n"
                         "sold            0         ?       300       500         ?         0\n") +
                   closing(),
               "zaq: p.bmp: no digit in 2 of the 18 cells (sold gold, sold iron); check those "
               "numbers against the game\n",
               0},
              {"p.bmp"}),
    // A picture without a number is not read: no fields, and its message.
    with_args({"CsvOfAPictureWithoutANumber",
               config,
               {{"blank.bmp", screenshot_with_empty_cells({})}, {"p.bmp", screenshot()}},
               "",
               header + "blank.bmp" + empty_fields +
                   "blank.bmp: no number in any of the 18 cells; it is another screen or "
                   "picture: open the statistics screen in the game and save it with the game's "
                   "own key\n" +
                   "p.bmp," + game_numbers + ",1279956,67.368421,310,\n",
               no_number("blank.bmp"),
               1},
              {"--csv", "blank.bmp", "p.bmp"}),
    // A spreadsheet shows a name that looks like a formula as text.
    with_args({"CsvOfNamesLikeFormulas",
               config,
               {{"=1+2.bmp", screenshot()},
                {"@SUM(A1).bmp", screenshot({game.gathered, game.bought, {}})},
                {"+x.bmp", screenshot(food_game)}},
               "",
               header + "'=1+2.bmp," + game_numbers + ",1279956,67.368421,310,\n" +
                   "'@SUM(A1).bmp," + no_market_numbers + ",1279956,,,\n" + "'+x.bmp," + food_csv,
               "",
               0},
              {"--csv", "=1+2.bmp", "@SUM(A1).bmp", "+x.bmp"}),
    with_args({"CsvAfterTheEndOfOptions",
               config,
               {{"-p.bmp", screenshot()}},
               "",
               header + "'-p.bmp," + game_numbers + ",1279956,67.368421,310,\n",
               "",
               0},
              {"--csv", "--", "-p.bmp"}),
};

// The case's name becomes part of the test's name, so it must be unique in the array and hold only
// letters, digits and underscores. The prefix Tables keeps these apart from the cases
// typed_test.cpp gives to the same suite.
INSTANTIATE_TEST_SUITE_P(Tables, Run, testing::ValuesIn(table_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Linux names are bytes; the CSV file stays UTF-8 whatever they hold, and
// two names in a legacy code page stay two, their bytes written out.
TEST(Csv, NamesThatAreNotUtf8StayApart) {
  // GTEST_SKIP returns from the test, so no file with such a name is attempted on Windows.
  if (windows_run()) GTEST_SKIP() << "Windows names are UTF-16, always UTF-8 to ZAQ";
  // The byte 0xe9 is expected in two forms: written out as four characters in the CSV, both in the
  // name and in the message, but raw on standard error. The second picture has only food, 98750,
  // and sells nothing, so its ratio and balance are empty.
  check_run(with_args(
      {"NamesThatAreNotUtf8",
       config,
       {{"caf\xe9.bmp", screenshot_with_empty_cells(
                            {game.gathered, game.bought, {"0", "", "300", "500", "0", "0"}})},
        {"\xe8\xe3\xf0\xe0.bmp", screenshot(food_game)}},
       "",
       header + "caf\\xe9.bmp," + game_numbers + ",1279956,67.368421,310," +
           "unsure; caf\\xe9.bmp: no digit in 1 of the 18 cells (sold gold); check sold "
           "gold against the game\n" +
           "\\xe8\\xe3\\xf0\\xe0.bmp,0,0,0,98750,0,0,0,0,0,0,0,0,0,0,0,0,0,0,98750,,,\n",
       "zaq: caf\xe9.bmp: no digit in 1 of the 18 cells (sold gold); check sold gold against the "
       "game\n",
       0},
      {"--csv", "caf\xe9.bmp", "\xe8\xe3\xf0\xe0.bmp"}));
}

TEST(Csv, WithoutAPictureIsAUsageError) {
  TempDir dir;
  // Left empty, so the missing argument is reported with no settings or pictures present.
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  // The help's first part, how to run the program.
  const std::string help = run_program(folder, "", {"--help"}).out;
  // Cutting the text out of --help spares this test a copy of it. Should the heading "Unsure
  // games:" be renamed, find returns npos, substr keeps the whole help, and the comparison with
  // standard error fails unless the error prints all of it too.
  const std::string usage = help.substr(0, help.find("\nUnsure games:"));
  const Result r = run_program(folder, "", {"--csv"});
  // Not even the header line may appear, so output sent to a file stays empty.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "zaq: --csv needs at least one picture\n" + usage);
  // Status 2 sets a wrong command line apart from the 1 of a picture that could not be read.
  EXPECT_EQ(r.status, 2);
}

}  // namespace
