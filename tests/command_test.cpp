// Runs with pictures on the command line, as a screenshot dropped on the
// program starts it, the options, and config.txt found beside the program.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e.h"
#include "fixture.h"
#include "tempdir.h"

namespace {

// Runs the program end to end with arguments instead of typed names, and compares its output,
// messages and exit status. Each row of the table gives a case's name, its config.txt, the files
// to lay out, the input, the expected output and error text, and the status; with_args adds the
// arguments. The rows feed the parameterised Run suite. The Options tests skip the table: they
// start the program through run_with in an empty folder and check the Result themselves.
const std::string config = "shots/ 1.5 2 4";
// Expected when neither the working folder nor the program's has a config.txt. It is a warning
// only: NoConfigAnywhere still ends with status 0, its results being food alone because the
// coefficients are 0.
const std::string no_config =
    "zaq: cannot open config.txt: No such file or directory; using an empty prefix and 0 for "
    "ks, ki and kg\n";

// Has to name the same folder as the "../bin/config.txt" entries in the cases, or the program
// would not find the file they lay out.
RunCase beside_the_program(RunCase c) {
  c.program_folder = "../bin";
  return c;
}

// A std::nullopt config leaves the working folder without config.txt, while "./ 0 0 0" is a file
// that wins over the one in ../bin. In TwoPictures b.bmp sold nothing, so the season line adds the
// gathered totals, 1279956 + 1279956 = 2559912, but keeps the ratio and balance of a.bmp alone.
const RunCase command_cases[] = {
    // The path is used as it is: no prefix, no ".bmp", and nothing is asked.
    with_args({"OnePicture",
               config,
               {{"stats.bmp", screenshot()}},
               "ignored\n",
               opening() + shown("stats.bmp", game_results, game_table) + closing(),
               "",
               0},
              {"stats.bmp"}),
    with_args({"TwoPicturesOneMissing",
               config,
               {{"shots/a.bmp", screenshot()}},
               "",
               opening() + shown("shots/a.bmp", game_results, game_table) + parsing("missing", "") +
                   closing(),
               "zaq: cannot open missing: No such file or directory\n",
               1},
              {"shots/a.bmp", "missing"}),
    with_args({"TwoPictures",
               config,
               {{"a.bmp", screenshot()}, {"b.bmp", screenshot({game.gathered, game.bought, {}})}},
               "",
               opening() + shown("a.bmp", game_results, game_table) +
                   shown("b.bmp", gathered("1.279956") + "No market game\n", no_market_table) +
                   "picture      gathered total          ZAQ   market balance\n"
                   "a.bmp               1279956   67.368421%              310\n"
                   "b.bmp               1279956    no market                -\n"
                   "season              2559912   67.368421%              310   2 games\n\n" +
                   closing(),
               "",
               0},
              {"a.bmp", "b.bmp"}),
    with_args({"DoubleDashBeforeAPathWithADash",
               config,
               {{"-stats.bmp", screenshot()}},
               "",
               opening() + shown("-stats.bmp", game_results, game_table) + closing(),
               "",
               0},
              {"--", "-stats.bmp"}),
    with_args({"CyrillicArgument",
               config,
               {{"\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0.bmp", screenshot()}},
               "",
               opening() + shown("\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0.bmp", game_results, game_table) +
                   closing(),
               "",
               0},
              {"\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0.bmp"}),
    // A screenshot dropped on the program in a folder without config.txt.
    beside_the_program(
        with_args({"ConfigBesideTheProgram",
                   std::nullopt,
                   {{"../bin/config.txt", config}, {"stats.bmp", screenshot()}},
                   "",
                   opening() + shown("stats.bmp", game_results, game_table) + closing(),
                   "",
                   0},
                  {"stats.bmp"})),
    beside_the_program({"ConfigBesideTheProgramGivesThePrefix",
                        std::nullopt,
                        {{"../bin/config.txt", config}, {"shots/stats.bmp", screenshot()}},
                        "stats\n",
                        dialogue("shots/", "shots/stats.bmp", game_results),
                        "",
                        0}),
    beside_the_program({"WorkingFoldersConfigWins",
                        "./ 0 0 0",
                        {{"../bin/config.txt", config}, {"stats.bmp", screenshot()}},
                        "stats\n",
                        dialogue("./", "./stats.bmp", food_alone),
                        "",
                        0}),
    beside_the_program({"NoConfigAnywhere",
                        std::nullopt,
                        {{"stats.bmp", screenshot()}},
                        "stats\n",
                        dialogue("", "stats.bmp", food_alone),
                        no_config,
                        0}),
};

INSTANTIATE_TEST_SUITE_P(Commands, Run, testing::ValuesIn(command_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The folder is new and empty, so a test that passes "stats.bmp" names a picture that does not
// exist.
Result run_with(const std::vector<std::string>& args) {
  TempDir dir;
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  return run_program(folder, "", args);
}

// The usage, which a wrong command line is answered with: the help up to
// what it says of unsure games.
std::string usage_of(const std::string& help) {
  return help.substr(0, help.find("\nUnsure games:"));
}

// The help in three parts: how to run it, its options' words lined up; what
// ? and an unsure game mean, and what to do; and where the manual is. No
// line is wider than a terminal's 80 columns.
TEST(Options, HelpShowsTheUsage) {
  for (const char* option : {"-h", "--help"}) {
    SCOPED_TRACE(option);
    const Result r = run_with({option, "stats.bmp"});
    EXPECT_EQ(r.out.rfind("usage: zaq [PICTURE...]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos);
    EXPECT_NE(r.out.find("\n\nUnsure games: a number shown with ? after it"), std::string::npos);
    EXPECT_NE(r.out.find("\n\nThe manual is README.txt"), std::string::npos);
    std::size_t words = 0;
    for (std::size_t at = 0; at < r.out.size();) {
      const std::size_t end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end - at);
      at = end + 1;
      EXPECT_LT(line.size(), 80u) << line;
      if (line.rfind("  -", 0) != 0) continue;
      const std::size_t w = line.find_first_not_of(' ', line.find("  ", 2));
      if (words == 0) words = w;
      EXPECT_EQ(w, words) << line;
    }
    EXPECT_GT(words, 0u);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// The Windows way to ask for help; elsewhere "/?" is a path like any other.
TEST(Options, SlashQuestionMarkShowsTheUsageOnWindows) {
  const Result r = run_with({"/?"});
  if (windows_run()) {
    EXPECT_EQ(r.out, run_with({"--help"}).out);
    EXPECT_NE(r.out.find("/?"), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  } else {
    EXPECT_EQ(r.out, opening() + parsing("/?", "") + closing());
    // The config warning comes before the picture's message, and it is the picture that makes the
    // status 1.
    EXPECT_EQ(r.err,
              "zaq: cannot open config.txt: No such file or directory; using an empty prefix and 0 "
              "for ks, ki and kg\nzaq: cannot open /?: No such file or directory\n");
    EXPECT_EQ(r.status, 1);
  }
}

TEST(Options, VersionNamesTheProgram) {
  const Result r = run_with({"--version"});
  // Adjacent literals are joined here, so ZAQ_VERSION has to be a macro that expands to a string
  // literal.
  EXPECT_EQ(r.out, "zaq " ZAQ_VERSION "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Options, UnknownOptionIsRefusedWithTheUsage) {
  const std::string usage = usage_of(run_with({"--help"}).out);
  // Shown as every name is, its escapes and turns written out.
  const struct {
    std::string option, shown;
  } cases[] = {{"-x", "-x"},
               {"--verbose", "--verbose"},
               {"-", "-"},
               {"-\x1b[31mred\xe2\x80\xae", "-\\x1b[31mred\\u202e"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const Result r = run_with({"stats.bmp", c.option});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zaq: unknown option " + c.shown + "\n" + usage);
    EXPECT_EQ(r.status, 2);
  }
}

// On Windows the program expands wildcards itself: what one matches is a
// picture whatever its name, and the workbook's name is never one.
TEST(Options, WildcardsOnWindows) {
  if (!windows_run()) GTEST_SKIP() << "the shell expands wildcards here";
  TempDir dir;
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  write_file(folder + "/-1.bmp", screenshot(food_game).str());
  write_file(folder + "/season1.xlsx", "kept\n");
  write_file(folder + "/config.txt", example_config);
  Result r = run_program(folder, "", {"--csv", "*.bmp"}, "", "", false, false, 0, true);
  EXPECT_EQ(r.out, csv_heading + "'-1.bmp," + food_csv);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  const std::string usage = usage_of(run_with({"--help"}).out);
  r = run_program(folder, "", {"--xlsx", "season*.xlsx", "-1.bmp"}, "", "", false, false, 0, true);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "zaq: season*.xlsx is a wildcard: after --xlsx comes the one file to write, as in zaq "
            "--xlsx season.xlsx PICTURE...\n" +
                usage);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(folder + "/season1.xlsx"), "kept\n");
}

}  // namespace
