// A file written whole or not at all: it takes the old one's place only
// once all its bytes are written and the old one is as it was found, and a
// failure on the way, a full disk among them, leaves the old file as it was
// and nothing of the new one. And a folder's files, as its listing gives
// them.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "file_io.h"
#include "platform/replacing.h"
#include "tempdir.h"

namespace {

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string bytes(100000, 'w');

TEST(ReplacingFile, TakesThePlaceOnlyWhenCommitted) {
  TempDir dir;
  write_file(dir / "w.xlsx", "old");
  {
    ReplacingFile out(dir / "w.xlsx", file_state(dir / "w.xlsx"));
    ASSERT_TRUE(out.write(bytes.data(), bytes.size()));
    EXPECT_EQ(read_file(dir / "w.xlsx"), "old");  // not yet
    EXPECT_EQ(names_in(dir.path()).size(), 2u);   // the new one beside it
  }
  EXPECT_EQ(read_file(dir / "w.xlsx"), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"w.xlsx"});

  ReplacingFile out(dir / "w.xlsx", file_state(dir / "w.xlsx"));
  ASSERT_TRUE(out.write(bytes.data(), bytes.size()));
  ASSERT_TRUE(out.commit());
  EXPECT_TRUE(read_file(dir / "w.xlsx") == bytes);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"w.xlsx"});
}

// A disk that fills up halfway, as a limit on the size of the files this
// process writes makes one.
TEST(ReplacingFile, FullDiskLeavesTheOldFile) {
  TempDir dir;
  write_file(dir / "w.xlsx", "old");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written, committed;
  int error;
  {
    ReplacingFile out(dir / "w.xlsx", file_state(dir / "w.xlsx"));
    written = out.write(bytes.data(), bytes.size());
    committed = out.commit();
    error = out.error();
  }
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(read_file(dir / "w.xlsx"), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"w.xlsx"});
}

TEST(ReplacingFile, NothingWhereTheFolderIsMissing) {
  TempDir dir;
  ReplacingFile out(dir / "gone/w.xlsx");
  EXPECT_FALSE(out.write(bytes.data(), bytes.size()));
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(out.error(), ENOENT);
  EXPECT_TRUE(names_in(dir.path()).empty());
}

// A place already written is written again in the new file, and what
// follows it stays: the workbook's head, filled in at its end.
TEST(ReplacingFile, WritesAgainWhereItWroteBefore) {
  TempDir dir;
  {
    ReplacingFile out(dir / "w.xlsx");
    ASSERT_TRUE(out.write("0123456789", 10));
    ASSERT_TRUE(out.write_at(2, "ab", 2));
    ASSERT_TRUE(out.write("XY", 2));
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ(read_file(dir / "w.xlsx"), "01ab456789XY");
}

// A folder's regular files, by what its listing says of each entry or,
// for a link, by what it leads to: no folder, FIFO or broken link.
TEST(ListFiles, TakesTheRegularFilesAndWhatLinksLeadTo) {
  TempDir dir;
  const std::string folder = dir / "shots";
  std::filesystem::create_directories(folder + "/old");
  write_file(folder + "/game1.bmp", "a");
  write_file(folder + "/game2.bmp", "b");
  std::filesystem::create_symlink(folder + "/game1.bmp", folder + "/link.bmp");
  std::filesystem::create_symlink(folder + "/old", folder + "/to-folder");
  std::filesystem::create_symlink(folder + "/none.bmp", folder + "/broken.bmp");
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::vector<std::string> names;
  ASSERT_TRUE(list_files(folder, names));
  EXPECT_EQ(names, (std::vector<std::string>{"game1.bmp", "game2.bmp", "link.bmp"}));
}

}  // namespace
