// The workbook's zip: stored whole, its names read back from its central
// directory, refused where it would pass the sizes the format can give; and
// the text of the workbook's cells, which XML must be able to hold.
#include "out/zip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_io.h"
#include "out/xlsx.h"
#include "tempdir.h"

namespace {

TEST(Zip, NamesComeBackFromItsDirectory) {
  std::string archive;
  ASSERT_TRUE(
      zip_stored({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<w/>"}}, archive));
  TempDir dir;
  write_file(dir / "a.zip", archive);
  std::vector<std::string> names;
  ASSERT_TRUE(zip_names(dir / "a.zip", names));
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "xl/workbook.xml"}));
  // What is not a zip, or is cut before its directory's end.
  for (const std::string& other :
       {std::string("BM not a zip at all, but longer than its end record"),
        archive.substr(0, archive.size() - 1), std::string()}) {
    write_file(dir / "b.zip", other);
    EXPECT_FALSE(zip_names(dir / "b.zip", names)) << other.size() << " bytes";
  }
  EXPECT_FALSE(zip_names(dir / "none.zip", names));
}

TEST(Zip, RefusedPastTheLimit) {
  const std::vector<ZipEntry> entries = {{"a", std::string(1000, 'a')}, {"bb", "b"}};
  std::string archive;
  ASSERT_TRUE(zip_stored(entries, archive));
  EXPECT_TRUE(zip_stored(entries, archive, archive.size()));
  EXPECT_FALSE(zip_stored(entries, archive, archive.size() - 1));
}

// A name may hold what XML cannot: U+FFFE and U+FFFF become U+FFFD, and a
// carriage return a reference to it, which a reader keeps.
TEST(Workbook, NamesAreTextXmlHolds) {
  const std::string name = "a\r\xef\xbf\xbe\xef\xbf\xbf<b>.bmp";
  std::string workbook;
  Game game;
  game.path = game.name = name;
  ASSERT_TRUE(xlsx_workbook({game}, workbook));
  EXPECT_NE(workbook.find("a&#13;\xef\xbf\xbd\xef\xbf\xbd&lt;b&gt;.bmp"), std::string::npos);
  const std::size_t sheet = workbook.find("<worksheet");
  const std::string xml = workbook.substr(sheet, workbook.find("</worksheet>") - sheet);
  EXPECT_EQ(xml.find('\r'), std::string::npos);
}

}  // namespace
