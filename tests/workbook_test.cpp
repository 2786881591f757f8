// --xlsx writes the file a player names as the workbook, and no other: a
// name that is no workbook's (the workbook's name forgotten, and a picture
// in its place) stops the run before anything is read; a file there
// already is replaced only when it is a workbook; and the workbook is
// written whole or not at all, never leaving half of one or a file of its
// own beside it.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "fixture.h"
#include "tempdir.h"

namespace {

const std::string usage_start = "usage: zaq [PICTURE...]\n";

// The names in the folder, sorted, folders with a "/" after them.
std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(std::filesystem::relative(e.path(), folder).string() +
                    (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

using Folder = RunFolder;

// The first bytes of the workbook ZAQ writes for the example.
std::string workbook_of_the_example() {
  Folder f;
  write_file(f.file("game.bmp"), sample_screenshot().file());
  EXPECT_EQ(run_program(f.path, "", {"--xlsx", "w.xlsx", "game.bmp"}).status, 0);
  return read_file(f.file("w.xlsx"));
}

TEST(WorkbookName, MustEndInXlsx) {
  const std::string shot = sample_screenshot().file();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool through_cmd;
  };
  // The workbook's name forgotten: the first picture stands in its place,
  // and under Windows cmd leaves the wildcard to the program.
  const Case cases[] = {{"Forgotten", {"--xlsx", "game1.bmp", "game2.bmp"}, false},
                        {"Wildcard", {"--xlsx", "*.bmp"}, true},
                        {"NoExtension", {"--xlsx", "season", "game1.bmp"}, false},
                        {"ExtensionAlone", {"--xlsx", ".xlsx", "game1.bmp"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    write_file(f.file("game1.bmp"), shot);
    write_file(f.file("game2.bmp"), shot);
    const Result r = run_program(f.path, "", c.args, "", "", false, false, 0, c.through_cmd);
    // Windows never expands the workbook's name; nothing else does here.
    const std::string& named = c.args[1];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "zaq: " + named +
                  " is not the name of a workbook: after --xlsx comes the file to write, ending "
                  "in .xlsx, as in zaq --xlsx season.xlsx PICTURE...\n");
    EXPECT_EQ(r.err.substr(r.err.find('\n') + 1, usage_start.size()), usage_start);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(read_file(f.file("game1.bmp")) == shot && read_file(f.file("game2.bmp")) == shot);
    EXPECT_EQ(listing(f.path), (std::vector<std::string>{"config.txt", "game1.bmp", "game2.bmp"}));
  }
}

TEST(WorkbookName, InCapitalsToo) {
  Folder f;
  write_file(f.file("game.bmp"), sample_screenshot().file());
  const Result r = run_program(f.path, "", {"--xlsx", "Season.XLSX", "game.bmp"});
  EXPECT_EQ(r.err, "zaq: wrote Season.XLSX: 1 game\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(read_file(f.file("Season.XLSX")) == workbook_of_the_example());
}

// What stands at the workbook's name: a workbook is replaced, anything else
// left as it is.
TEST(WorkbookFile, OnlyAWorkbookIsReplaced) {
  const std::string workbook = workbook_of_the_example();
  struct Case {
    const char* name;
    std::string before;
    bool replaced;
  };
  const Case cases[] = {
      {"Workbook", workbook, true},
      {"Picture", sample_screenshot().file(), false},
      {"Notes", "the season so far\n", false},
      {"Empty", "", false},
      // A zip of other files, as a saved folder is.
      {"OtherZip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    write_file(f.file("game.bmp"), sample_screenshot().file());
    write_file(f.file("season.xlsx"), c.before);
    const Result r = run_program(f.path, "", {"--xlsx", "season.xlsx", "game.bmp"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.replaced ? "zaq: wrote season.xlsx: 1 game\n"
                                : "zaq: season.xlsx is there already and is not a workbook, so ZAQ "
                                  "leaves it as it is: name another file after --xlsx\n");
    EXPECT_EQ(r.status, c.replaced ? 0 : 1);
    EXPECT_TRUE(read_file(f.file("season.xlsx")) == (c.replaced ? workbook : c.before));
    EXPECT_EQ(listing(f.path), (std::vector<std::string>{"config.txt", "game.bmp", "season.xlsx"}));
  }
}

// Where the workbook cannot be written, nothing is, and what was there
// stays: the folder is missing, or may not be written to, or the name is a
// folder's.
TEST(WorkbookFile, NotWrittenLeavesWhatWasThere) {
  const std::string old = workbook_of_the_example();
  struct Case {
    const char* name;
    std::string workbook, err;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"NoSuchFolder",
       "gone/season.xlsx",
       "zaq: cannot write gone/season.xlsx: No such file or directory\n",
       {"config.txt", "game.bmp", "shots/", "shots/season.xlsx"}},
      {"LockedFolder",
       "shots/season.xlsx",
       "zaq: cannot write shots/season.xlsx: Permission denied\n",
       {"config.txt", "game.bmp", "shots/", "shots/season.xlsx"}},
      {"Folder",
       "shots/old.xlsx",
       "zaq: shots/old.xlsx is a folder: name the workbook to write after --xlsx\n",
       {"config.txt", "game.bmp", "shots/", "shots/old.xlsx/", "shots/season.xlsx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    write_file(f.file("game.bmp"), sample_screenshot().file());
    std::filesystem::create_directory(f.file("shots"));
    write_file(f.file("shots/season.xlsx"), old);
    if (std::string(c.name) == "Folder") std::filesystem::create_directory(f.file(c.workbook));
    const bool locked = std::string(c.name) == "LockedFolder";
    if (locked) chmod(f.file("shots").c_str(), 0555);
    const Result r = run_program(f.path, "", {"--xlsx", c.workbook, "game.bmp"}, "", "", false,
                                 false, 0, false, locked);
    if (locked) chmod(f.file("shots").c_str(), 0755);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(read_file(f.file("shots/season.xlsx")) == old);
    EXPECT_EQ(listing(f.path), c.after);
  }
}

}  // namespace
