// The workbook's zip: stored whole, its names read back from its central
// directory, refused where it would pass the sizes the format can give; and
// the text of the workbook's cells, which XML must be able to hold.
#include "writers/zip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bytes/crc32.h"
#include "file_io.h"
#include "season/season.h"
#include "tempdir.h"
#include "writers/xlsx.h"

namespace {

TEST(Zip, FilesComeBackFromItsDirectory) {
  std::string archive;
  ASSERT_TRUE(
      zip_stored({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<w/>"}}, archive));
  TempDir dir;
  write_file(dir / "a.zip", archive);
  std::vector<ZipListing> files;
  ASSERT_TRUE(zip_directory(dir / "a.zip", files));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "[Content_Types].xml");
  EXPECT_EQ(files[1].name, "xl/workbook.xml");
  EXPECT_EQ(files[1].method, 0);
  EXPECT_EQ(files[1].size, 4u);
  EXPECT_EQ(files[1].crc, crc32(0, reinterpret_cast<const unsigned char*>("<w/>"), 4));
  // What is not a zip, or is cut before its directory's end.
  for (const std::string& other :
       {std::string("BM not a zip at all, but longer than its end record"),
        archive.substr(0, archive.size() - 1), std::string()}) {
    write_file(dir / "b.zip", other);
    EXPECT_FALSE(zip_directory(dir / "b.zip", files)) << other.size() << " bytes";
  }
  EXPECT_FALSE(zip_directory(dir / "none.zip", files));
}

TEST(Zip, RefusedPastTheLimit) {
  const std::vector<ZipEntry> entries = {{"a", std::string(1000, 'a')}, {"bb", "b"}};
  std::string archive;
  ASSERT_TRUE(zip_stored(entries, archive));
  EXPECT_TRUE(zip_stored(entries, archive, archive.size()));
  EXPECT_FALSE(zip_stored(entries, archive, archive.size() - 1));
}

// A file whose head is given at its end is the same archive as one given
// whole: the head written into its room, the sum joined from both parts,
// through pieces larger than the writer's buffer.
TEST(Zip, HeadGivenAtTheEndIsAsIfGivenFirst) {
  const std::string body(200000, 'b');
  for (const std::string& head : {std::string("hello"), std::string(), std::string(70000, 'h')}) {
    StringSink sink;
    ZipWriter zip(sink);
    zip.begin("first", 0);
    zip.add("1");
    zip.end();
    zip.begin("second", head.size());
    zip.add(body.substr(0, 100));
    zip.add(body.substr(100));
    zip.end(head);
    ASSERT_TRUE(zip.finish());
    std::string whole;
    ASSERT_TRUE(zip_stored({{"first", "1"}, {"second", head + body}}, whole));
    EXPECT_TRUE(sink.bytes == whole) << head.size();
  }
}

// A region written again is the archive of its new bytes in its room,
// whether the writer still holds it or has handed it on; a longer text is
// cut to the room, a shorter one padded.
TEST(Zip, RegionWrittenAgainIsAsIfWrittenSo) {
  const std::string before(65530, 'a'), after(100000, 'z');
  for (const std::string& again :
       {std::string("0123456789"), std::string("01234"), std::string("0123456789abc")}) {
    for (const std::size_t lead : {std::size_t{10}, before.size(), std::size_t{70000}}) {
      StringSink sink;
      ZipWriter zip(sink);
      zip.begin("sheet", 3);
      zip.add(before.substr(0, std::min(lead, before.size())));
      const std::size_t region = zip.add_region("----------");
      zip.add(after);
      zip.rewrite(region, again);
      zip.end("abc");
      ASSERT_TRUE(zip.finish());
      std::string room = again.substr(0, 10);
      room.resize(10, ' ');
      std::string whole;
      ASSERT_TRUE(zip_stored(
          {{"sheet", "abc" + before.substr(0, std::min(lead, before.size())) + room + after}},
          whole));
      EXPECT_TRUE(sink.bytes == whole) << again << " after " << lead;
    }
  }
}

// A sink that fails from its nth write on.
class FailingSink : public StringSink {
 public:
  explicit FailingSink(int n) : left_(n) {}
  bool write(const char* b, std::size_t n) override {
    return left_-- > 0 && StringSink::write(b, n);
  }

 private:
  int left_;
};

TEST(Zip, SaysWhenItsSinkFails) {
  FailingSink sink(1);
  ZipWriter zip(sink);
  zip.begin("a");
  zip.add(std::string(100000, 'a'));  // a piece is handed on, then another
  zip.end();
  EXPECT_FALSE(zip.finish());
  EXPECT_FALSE(zip.too_large());
}

// A name may hold what XML cannot: U+FFFE and U+FFFF become U+FFFD, a
// carriage return a reference to it, which a reader keeps, and a byte that
// is not UTF-8 its value, so that no two names become one.
TEST(Workbook, NamesAreTextXmlHolds) {
  const std::string name = "a\r\xef\xbf\xbe\xef\xbf\xbf<b>\xe8.bmp";
  Game game;
  game.path = game.name = name;
  TextOutput out;
  const std::unique_ptr<Writer> writer = workbook_writer(out);
  writer->begin();
  writer->game(game);
  ASSERT_TRUE(writer->end(Season(Coefficients{})));
  const std::string& workbook = out.text();
  EXPECT_NE(workbook.find("a&#13;\xef\xbf\xbd\xef\xbf\xbd&lt;b&gt;\\xe8.bmp"), std::string::npos);
  const std::size_t sheet = workbook.find("<worksheet");
  const std::string xml = workbook.substr(sheet, workbook.find("</worksheet>") - sheet);
  EXPECT_EQ(xml.find('\r'), std::string::npos);
}

}  // namespace
