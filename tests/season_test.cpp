// A season at once: two games or more end with their summary, a folder
// stands for the statistics screens in it in Explorer's order, its other
// files passed over and counted, and on Windows wildcards typed in cmd
// stand for the files they match.
#include "season/season.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"
#include "picture/source.h"
#include "reading/screen.h"
#include "season/game.h"
#include "tempdir.h"
#include "valuation/config.h"
#include "writers/xlsx.h"

namespace {

const std::string config = example_config;

// Another screen of the game, with no number where the cells are.
Bytes map_screen() {
  return screenshot_with_empty_cells({});
}

// The folder of FolderInExplorersOrder, its files' paths made with sep: the
// damaged screen is named, with its message.
std::string folder_in_order(const std::string& sep) {
  const std::string first = "shots" + sep + "Game1.bmp", second = "shots" + sep + "game2.bmp",
                    third = "shots" + sep + "game10.bmp";
  return opening() + parsing("shots" + sep + "cut.bmp", "") +
         shown(first, sample_results(), sample_table()) +
         shown(second, sample_results(), sample_table()) + shown(third, food_results, food_table) +
         // Named as they stand in the folder; game2.bmp is a copy of Game1.bmp.
         "picture         gathered total          ZAQ   market balance\n"
         "Game1.bmp              1913460   53.219884%            26115\n"
         "game10.bmp               98750    no market                -\n"
         "season                 2012210   53.219884%            26115   2 games\n\n"
         "3 statistics screens read, 1 damaged, 2 other files passed over\n"
         "passed over: 1 other picture (map.bmp), 1 other file\n\n" +
         closing();
}

std::string cut_short(const std::string& sep) {
  return "zaq: shots" + sep + "cut.bmp is cut short: save the screenshot again\n";
}

// The folder's copy is said where it is read, after the damaged screen.
std::string folder_messages(const std::string& sep) {
  return cut_short(sep) + "zaq: game2.bmp: the same game as Game1.bmp, counted once\n";
}

// The sample with the mouse pointer's tip beside the sold stone's 250: the
// same numbers, one of them doubted.
File unsure_sample_at(const std::string& path) {
  return made(path, [] {
    Bitmap b = sample_screenshot();
    b.put(sold_row + 3, first_column + 2 * column_step + 40, legible_font.ink);
    b.put(sold_row + 4, first_column + 2 * column_step + 40, legible_font.ink);
    return b.file();
  });
}

const std::string unsure_note =
    "zaq: pointer.bmp: doubtful number in 1 of the 18 cells (sold stone: 250?, ink beside the "
    "digits); check that number against the picture\n";

RunCase through_cmd(RunCase c) {
  c.through_cmd = true;
  return c;
}

// What Windows does where the shell leaves a wildcard to the program, which
// reads what it matches.
RunCase expanded_on_windows(RunCase c, const std::string& out) {
  c.windows_out = out;
  c.windows_err = "";
  c.windows_status = 0;
  return through_cmd(c);
}

const RunCase season_cases[] = {
    // The README's summary, as it stands.
    with_args({"SummaryOfTwoGames",
               config,
               {sample_at("game1.bmp"),
                made("game2.png", [] { return png_file(screenshot_bitmap(food_game)); })},
               "",
               opening() + shown("game1.bmp", sample_results(), sample_table()) +
                   shown("game2.png", food_results, food_table) +
                   "picture        gathered total          ZAQ   market balance\n"
                   "game1.bmp             1913460   53.219884%            26115\n"
                   "game2.png               98750    no market                -\n"
                   "season                2012210   53.219884%            26115   2 games\n\n" +
                   closing(),
               "",
               0},
              {"game1.bmp", "game2.png"}),
    // Numbers by their value, case ignored; maps, notes, damaged files and
    // folders inside are passed over.
    with_args({"FolderInExplorersOrder",
               config,
               {{"shots/game10.bmp", screenshot(food_game)},
                sample_at("shots/Game1.bmp"),
                sample_at("shots/game2.bmp"),
                {"shots/map.bmp", map_screen()},
                {"shots/notes.txt", "Won the third game.\n"},
                made("shots/cut.bmp", [] { return sample_screenshot().file().substr(0, 5000); }),
                sample_at("shots/old/game3.bmp")},
               "",
               folder_in_order("/"),
               folder_messages("/"),
               1,
               folder_messages("\\"),
               {},
               // Windows separates the folder and the name with its own separator.
               folder_in_order("\\")},
              {"shots"}),
    with_args({"FolderWithOneScreen",
               config,
               {sample_at("shots/game.bmp"), {"shots/notes.txt", "notes\n"}},
               "",
               opening() + shown("shots/game.bmp", sample_results(), sample_table()) +
                   "1 statistics screen read, 1 other file passed over\n\n" + closing(),
               "",
               0,
               std::nullopt,
               {},
               opening() + shown("shots/game.bmp", sample_results(), sample_table()) +
                   "1 statistics screen read, 1 other file passed over\n\n" + closing()},
              {"shots/"}),
    with_args({"FolderWithoutAScreen",
               config,
               {{"shots/notes.txt", "notes\n"}},
               "",
               opening() + "0 statistics screens read, 1 other file passed over\n\n" + closing(),
               "zaq: shots: no statistics screen among its 1 file\n",
               1},
              {"shots"}),
    with_args({"EmptyFolder",
               config,
               {{"shots", "", true}},
               "",
               opening() + "0 statistics screens read, 0 other files passed over\n\n" + closing(),
               "zaq: shots: no statistics screen in it, nor any other file\n",
               1},
              {"shots"}),
    // A folder and a picture named on its own, which is reported whatever
    // it is.
    with_args({"FolderAndAMissingPicture",
               config,
               {sample_at("shots/game.bmp")},
               "",
               opening() + parsing("missing.bmp", "") +
                   shown("shots/game.bmp", sample_results(), sample_table()) +
                   "1 statistics screen read, 0 other files passed over\n\n" + closing(),
               "zaq: cannot open missing.bmp: No such file or directory\n",
               1,
               std::nullopt,
               {},
               opening() + parsing("missing.bmp", "") +
                   shown("shots\\game.bmp", sample_results(), sample_table()) +
                   "1 statistics screen read, 0 other files passed over\n\n" + closing()},
              {"missing.bmp", "shots"}),
    with_args({"CsvOfAFolder",
               config,
               {{"shots/game10.bmp", screenshot(food_game)},
                sample_at("shots/game9.bmp"),
                {"shots/map.bmp", map_screen()}},
               "",
               csv_heading + "shots/game9.bmp," + sample_csv + "shots/game10.bmp," + food_csv,
               "",
               0,
               std::nullopt,
               {},
               csv_heading + "shots\\game9.bmp," + sample_csv + "shots\\game10.bmp," + food_csv},
              {"--csv", "shots"}),
    // A copy of a game under another name is the same game: one row, and a
    // word of why.
    with_args({"CsvOfAFolderWithACopy",
               config,
               {sample_at("shots/game1.bmp"), sample_at("shots/game2.bmp")},
               "",
               csv_heading + "shots/game1.bmp," + sample_csv,
               "zaq: game2.bmp: the same game as game1.bmp, counted once\n",
               0,
               std::nullopt,
               {},
               csv_heading + "shots\\game1.bmp," + sample_csv},
              {"--csv", "shots"}),
    // Wildcards: cmd leaves them to the program, which expands them as
    // Windows console programs do; on Linux the shell has done so before.
    expanded_on_windows(
        with_args({"CsvOfAWildcard",
                   config,
                   {made("game10.png", [] { return png_file(screenshot_bitmap(food_game)); }),
                    sample_at("game2.bmp"),
                    {"notes.txt", "notes\n"}},
                   "",
                   csv_heading + "game*.*" + std::string(22, ',') +
                       "cannot open game*.*: No such file or directory\n",
                   "zaq: cannot open game*.*: No such file or directory\n",
                   1},
                  {"--csv", "game*.*"}),
        csv_heading + "game2.bmp," + sample_csv + "game10.png," + food_csv),
    expanded_on_windows(with_args({"WildcardInAFolder",
                                   config,
                                   {{"shots/b.png", screenshot(food_game)},
                                    sample_at("shots/a.png"),
                                    sample_at("shots/c.bmp")},
                                   "",
                                   csv_heading + "shots\\*.png" + std::string(22, ',') +
                                       "cannot open shots\\*.png: No such file or directory\n",
                                   "zaq: cannot open shots\\*.png: No such file or directory\n",
                                   1},
                                  {"--csv", "shots\\*.png"}),
                        csv_heading + "shots\\a.png," + sample_csv + "shots\\b.png," + food_csv),
    // Of two pictures of one game the one read surely counts, whichever
    // comes first, and the unsure one is no game left out: the player's
    // screenshot saved again replaces it.
    with_args(
        {"UnsureBeforeItsCleanResave",
         config,
         {unsure_sample_at("pointer.bmp"), sample_at("clean.bmp")},
         "",
         "picture        gathered total          ZAQ   market balance\n"
         "clean.bmp             1913460   53.219884%            26115\n"
         "season                1913460   53.219884%            26115   1 game\n\n",
         unsure_note + "zaq: clean.bmp: counted instead of the unsure pointer.bmp, the same game\n",
         0},
        {"--summary", "pointer.bmp", "clean.bmp"}),
    with_args({"UnsureAfterItsCleanResave",
               config,
               {unsure_sample_at("pointer.bmp"), sample_at("clean.bmp")},
               "",
               "picture        gathered total          ZAQ   market balance\n"
               "clean.bmp             1913460   53.219884%            26115\n"
               "season                1913460   53.219884%            26115   1 game\n\n",
               unsure_note + "zaq: pointer.bmp: the same game as clean.bmp, counted once\n",
               0},
              {"--summary", "clean.bmp", "pointer.bmp"}),
    // The CSV holds the row of the picture counted, where it stands.
    with_args(
        {"CsvOfAnUnsureScreenAndItsResave",
         config,
         {unsure_sample_at("pointer.bmp"),
          sample_at("clean.bmp"),
          {"other.bmp", screenshot(food_game)}},
         "",
         csv_heading + "clean.bmp," + sample_csv.substr(0, sample_csv.size() - 1) +
             "\"counted instead of the unsure pointer.bmp, the same game\"\nother.bmp," + food_csv,
         unsure_note + "zaq: clean.bmp: counted instead of the unsure pointer.bmp, the same game\n",
         0},
        {"--csv", "pointer.bmp", "clean.bmp", "other.bmp"}),
    // A copy's name sorts before its original's, as Windows names it: the
    // original counts.
    with_args({"CopyNamedBeforeItsOriginal",
               config,
               {sample_at("shots/game51 - Copy.bmp"), sample_at("shots/game51.bmp")},
               "",
               "picture         gathered total          ZAQ   market balance\n"
               "game51.bmp             1913460   53.219884%            26115\n"
               "season                 1913460   53.219884%            26115   1 game\n\n"
               "2 statistics screens read, 0 other files passed over\n\n",
               "zaq: game51.bmp: counted instead of its copy game51 - Copy.bmp\n",
               0},
              {"--summary", "shots"}),
    // The summary alone, for a season of many games: no block for each, no
    // dialogue and no key to press; a copy counted once, and said so.
    with_args({"SummaryAlone",
               config,
               {sample_at("shots/game1.bmp"),
                sample_at("shots/game2.bmp"),
                {"shots/game3.bmp", screenshot(food_game)},
                {"shots/notes.txt", "notes\n"}},
               "",
               "picture        gathered total          ZAQ   market balance\n"
               "game1.bmp             1913460   53.219884%            26115\n"
               "game3.bmp               98750    no market                -\n"
               "season                2012210   53.219884%            26115   2 games\n\n"
               "3 statistics screens read, 1 other file passed over\n\n",
               "zaq: game2.bmp: the same game as game1.bmp, counted once\n",
               0},
              {"--summary", "shots"}),
    // Without config.txt only food is valued, which the summary says again
    // at its end.
    with_args(
        {"SummaryWithoutConfigTxt",
         std::nullopt,
         {sample_at("a.bmp"), {"b.bmp", screenshot(food_game)}},
         "",
         "picture      gathered total         ZAQ   market balance\n"
         "a.bmp               1204310   no market                -\n"
         "b.bmp                 98750   no market                -\n"
         "season              1303060   no market                -   2 games\n"
         "ks, ki and kg were 0, so only food was valued: set them in config.txt\n\n",
         "zaq: cannot open config.txt: No such file or directory; using an empty prefix and 0 "
         "for ks, ki and kg\n",
         0},
        {"-s", "a.bmp", "b.bmp"}),
    // Where standard output is no terminal, nothing limits a line: a long
    // name stands whole.
    with_args(
        {"LongNamesAreWholeOffATerminal",
         config,
         {sample_at("the statistics screen of the long winter season, saved at the end.bmp"),
          sample_at("game1.bmp")},
         "",
         "picture                                                                    gathered "
         "total          ZAQ   market balance\n"
         "the statistics screen of the long winter season, saved at the end.bmp"
         "             1913460   53.219884%            26115\n"
         "season                                                                            "
         "1913460   53.219884%            26115   1 game\n\n",
         "zaq: game1.bmp: the same game as the statistics screen of the long winter season, "
         "saved at the end.bmp, counted once\n",
         0},
        {"--summary", "the statistics screen of the long winter season, saved at the end.bmp",
         "game1.bmp"}),
    // Marks that turn text round are written out, and the rows still line up.
    with_args({"DirectionMarksInNamesAreWrittenOut",
               config,
               {sample_at("a\xe2\x80\x8e.bmp"), {"b\xd8\x9c.bmp", screenshot(food_game)}},
               "",
               "picture          gathered total          ZAQ   market balance\n"
               "a\\u200e.bmp             1913460   53.219884%            26115\n"
               "b\\u061c.bmp               98750    no market                -\n"
               "season                  2012210   53.219884%            26115   2 games\n\n",
               "",
               0},
              {"-s", "a\xe2\x80\x8e.bmp", "b\xd8\x9c.bmp"}),
    // A pattern that matches nothing is said so on Windows; elsewhere the
    // shell left it as it is, a name that cannot be opened.
    through_cmd(with_args({"WildcardThatMatchesNothing",
                           config,
                           {sample_at("game.bmp")},
                           "",
                           opening() + parsing("none*.bmp", "") + closing(),
                           "zaq: cannot open none*.bmp: No such file or directory\n",
                           1,
                           "zaq: no file matches none*.bmp\n",
                           {},
                           opening() + closing()},
                          {"none*.bmp"})),
};

INSTANTIATE_TEST_SUITE_P(Season, Run, testing::ValuesIn(season_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A folder's entries that are no files to read are named with what was
// passed over: a FIFO, a link to nothing and a link in a loop.
TEST(Folder, EntriesThatAreNoFilesArePassedOverByName) {
  if (windows_run()) GTEST_SKIP() << "Windows has no FIFOs, and its links are the system's";
  RunCase c{"EntriesThatAreNoFiles",
            config,
            {sample_at("shots/game1.bmp"),
             {"shots/pipe.bmp", "", false, "", 0, true},
             {"shots/gone.bmp", "", false, "none.bmp"},
             {"shots/loop.bmp", "", false, "loop.bmp"},
             {"shots/old", "", true}},
            "",
            "picture        gathered total          ZAQ   market balance\n"
            "game1.bmp             1913460   53.219884%            26115\n"
            "season                1913460   53.219884%            26115   1 game\n\n"
            "1 statistics screen read, 3 other files passed over\n"
            "passed over: 3 entries that are no files (gone.bmp, loop.bmp, pipe.bmp)\n\n",
            "",
            0};
  c.args = {"-s", "shots"};
  check_run(c);
}

}  // namespace

namespace {

// The workbook of --xlsx, byte for byte what the program's own writer makes
// here for the same pictures: the same on Windows and ARM64 as on x86-64.
TEST(Workbook, IsTheSameBytesOnEveryPlatform) {
  TempDir dir;
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  write_file(folder + "/config.txt", config);
  const std::vector<std::string> names = {"game1.bmp", "=1+1.bmp", "notes.txt"};
  write_file(folder + "/game1.bmp", sample_screenshot().file());
  write_file(folder + "/=1+1.bmp", screenshot(food_game).str());
  write_file(folder + "/notes.txt", "notes\n");
  std::vector<std::string> args = {"--xlsx", "season.xlsx"};
  args.insert(args.end(), names.begin(), names.end());
  const Result r = run_program(folder, "", args);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "zaq: notes.txt is not a BMP or PNG picture\n"
            "zaq: wrote season.xlsx: 2 games, 1 picture left out\n");
  EXPECT_EQ(r.status, 1);
  Season season(parse_config(config).k);
  TextOutput workbook;
  const std::unique_ptr<Writer> writer = workbook_writer(workbook);
  writer->begin();
  for (const std::string& name : names) {
    FileSource file(folder + "/" + name);
    writer->game(season.read(file, name, false));
  }
  ASSERT_TRUE(writer->end(season));
  EXPECT_TRUE(read_file(folder + "/season.xlsx") == workbook.text());
}

TEST(Workbook, NeedsItsFileAndAPicture) {
  TempDir dir;
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  for (const auto& [args, problem] :
       {std::make_pair(std::vector<std::string>{"--xlsx"},
                       "--xlsx needs the name of the workbook to write"),
        std::make_pair(std::vector<std::string>{"--xlsx", "a.xlsx"},
                       "--xlsx needs at least one picture"),
        std::make_pair(std::vector<std::string>{"--csv", "--xlsx", "a.xlsx", "p.bmp"},
                       "--csv and --xlsx write one or the other"),
        std::make_pair(std::vector<std::string>{"--csv", "-s", "p.bmp"},
                       "--summary and --csv write one or the other"),
        std::make_pair(std::vector<std::string>{"--summary"},
                       "--summary needs at least one picture")}) {
    const Result r = run_program(folder, "", args);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "zaq: " + std::string(problem));
    EXPECT_EQ(r.status, 2);
  }
}

}  // namespace
