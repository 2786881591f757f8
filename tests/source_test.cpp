// Pictures from any bytes: a file, bytes in memory, and the pieces of a file
// that its reading takes, which must read exactly as the whole file does.
#include "picture/source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bmp8/bmp8.h"
#include "fixture.h"
#include "formats.h"
#include "picture/kind.h"
#include "reading/screen.h"
#include "tempdir.h"

namespace {

const unsigned char* bytes_of(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The buffer starts as question marks, so a byte that read_at counts but never writes shows up in
// the comparison. A negative result becomes an empty string, the same as a read of nothing.
std::string read_all(Source& source, std::int64_t from, std::size_t n) {
  std::string got(n, '?');
  const long k = source.read_at(from, reinterpret_cast<unsigned char*>(&got[0]), n);
  got.resize(k < 0 ? 0 : static_cast<std::size_t>(k));
  return got;
}

TEST(MemorySource, ReadsZerosBetweenItsPiecesAndStopsAtItsSize) {
  const std::string a = "abcd", b = "xyz";
  // The pieces are given out of order on purpose. Bytes 1 to 4 and 6 to 8 are held; 0, 5 and 9 to
  // 11 belong to no piece and must read as zeros.
  MemorySource source(12, {{6, bytes_of(b), 3}, {1, bytes_of(a), 4}});
  EXPECT_EQ(source.size(), 12);
  // The length is passed because the text holds zero bytes, at which a plain literal would end.
  // Twenty bytes are asked for and twelve come back.
  EXPECT_EQ(read_all(source, 0, 20), std::string("\0abcd\0xyz\0\0\0", 12));
  EXPECT_EQ(read_all(source, 3, 5), std::string("cd\0xy", 5));
  EXPECT_EQ(read_all(source, 12, 4), "");
  // Asked of read_at itself, since read_all would turn -1 into an empty string, which is also what
  // a read at the end gives.
  EXPECT_EQ(source.read_at(-1, nullptr, 1), -1);
}

TEST(MemorySource, CutsPiecesToTheFileAndToEachOther) {
  const std::string a = "abcdef", b = "XYZ";
  // b overlaps a's end and runs past the file's.
  MemorySource source(8, {{0, bytes_of(a), 6}, {4, bytes_of(b), 3}, {7, bytes_of(b), 3}});
  // Where pieces overlap, the earlier one keeps its bytes: 4 and 5 stay "ef", and b gives only its
  // Z at 6. The last piece starts at 7, so its X fits and its YZ fall past the size of 8.
  EXPECT_EQ(read_all(source, 0, 8), "abcdefZX");
}

TEST(MemorySource, ViewsOnlyWhatOnePieceHolds) {
  const std::string a = "abcdef";
  MemorySource source(10, {{2, bytes_of(a), 6}});
  ASSERT_NE(source.view(3, 4), nullptr);
  // Offset 3 is one past the piece's start at 2, hence "bcde". The length is given because a view
  // ends in no zero byte of its own.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(source.view(3, 4)), 4), "bcde");
  EXPECT_EQ(source.view(1, 2), nullptr);  // starts before the piece
  EXPECT_EQ(source.view(6, 3), nullptr);  // ends after it
  EXPECT_EQ(FileSource("/nonexistent/zaq").view(0, 1), nullptr);
}

TEST(FileSource, SaysWhyAFileGivesNoBytes) {
  TempDir dir;
  EXPECT_EQ(FileSource(dir / "none").fault, Fault::cannot_open);
  // A directory is there but yields no bytes, so its fault differs from that of a missing name.
  EXPECT_EQ(FileSource(dir.path()).fault, Fault::cannot_read);
  write_file(dir / "p", "12345");
  FileSource file(dir / "p");
  EXPECT_EQ(file.fault, Fault::none);
  EXPECT_EQ(file.size(), 5);
  EXPECT_EQ(read_all(file, 1, 9), "2345");
}

struct PiecesCase {
  const char* name;
  // A function, so that each picture is built when its test runs and not while the table is set
  // up.
  std::function<std::string()> file;
  bool whole;  // whether reading it takes the whole file
};

// GoogleTest finds this by its name and prints the case's name where it would otherwise dump the
// object's bytes.
void PrintTo(const PiecesCase& c, std::ostream* os) {
  *os << c.name;
}

Bitmap painted_out() {
  Bitmap bmp = sample_screenshot();
  paint_over_cell(bmp, sold_row, first_column, 0x10);
  return bmp;
}

std::string compressed() {
  std::string f = sample_screenshot().file();
  // Offset 30 is the compression field of a BMP header, and 1 means run-length coding. The pixels
  // stay as they were; only the header claims otherwise.
  put_le32(f, 30, 1);
  return f;
}

const PiecesCase pieces_cases[] = {
    {"GameBmp", [] { return sample_screenshot().file(); }, false},
    {"GameBmpWiderThanTheGame", [] { return sample_screenshot(1366, 768).file(); }, false},
    {"GameBmpPaletteReordered", [] { return reordered_bmp(sample_screenshot(), 0x51); }, false},
    {"GameBmpWithACellPaintedOut", [] { return painted_out().file(); }, false},
    {"GameBmpCutShort", [] { return sample_screenshot().file().substr(0, 500000); }, false},
    {"CompressedBmp", compressed, false},
    {"TopDownBmp", [] { return sample_screenshot(1024, -768).file(); }, true},
    {"Png", [] { return png_file(sample_screenshot()); }, true},
    {"TrueColourBmp", [] { return truecolour_bmp(sample_screenshot(), 24); }, true},
    {"NoPicture", [] { return std::string("notes\n"); }, true},
};

class Pieces : public testing::TestWithParam<PiecesCase> {};

// The page hands over only the ranges named, the rest of the file zeros.
TEST_P(Pieces, ReadAsTheWholeFile) {
  // Must outlive both sources below, as the pieces point into it.
  const std::string file = GetParam().file();
  const auto size = static_cast<std::int64_t>(file.size());
  // Only the head is handed over to choose the ranges, with the full size beside it; the minimum
  // serves files shorter than a head, such as the six bytes of NoPicture.
  const std::vector<Range> ranges =
      bytes_to_read(bytes_of(file), std::min(head_bytes, file.size()), size);
  std::vector<Piece> pieces;
  std::int64_t held = 0;
  for (const Range& r : ranges) {
    // Ranges are half open, from included and to not. These checks end the test before a pointer
    // outside the file is made.
    ASSERT_LE(0, r.from);
    ASSERT_LE(r.from, r.to);
    ASSERT_LE(r.to, size);
    pieces.push_back({r.from, bytes_of(file) + r.from, static_cast<std::size_t>(r.to - r.from)});
    held += r.to - r.from;
  }
  if (GetParam().whole)
    EXPECT_EQ(held, size);
  else
    EXPECT_LT(held, size / 2);
  // It reports the full size and gives zeros for what was not named, so a range wrongly left out
  // shows as a different reading, not as a shorter file.
  MemorySource part(size, pieces);
  MemorySource whole(bytes_of(file), file.size());
  const ScreenReading a = PictureReader().read(part, "p"), b = PictureReader().read(whole, "p");
  EXPECT_EQ(a.read, b.read);
  EXPECT_EQ(a.messages, b.messages);
  EXPECT_EQ(std::vector<Reading>(std::begin(a.readings), std::end(a.readings)),
            std::vector<Reading>(std::begin(b.readings), std::end(b.readings)));
  EXPECT_EQ(std::vector<int>(std::begin(a.digits), std::end(a.digits)),
            std::vector<int>(std::begin(b.digits), std::end(b.digits)));
}

INSTANTIATE_TEST_SUITE_P(Files, Pieces, testing::ValuesIn(pieces_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Read from memory, a picture says what it says read from its file.
TEST(Pieces, MemoryReadsAsTheFile) {
  TempDir dir;
  const std::string file = painted_out().file();
  write_file(dir / "p.bmp", file);
  MemorySource memory(bytes_of(file), file.size());
  const ScreenReading a = PictureReader().read(memory, dir / "p.bmp"),
                      b = PictureReader().read(dir / "p.bmp");
  // Without this, two reads that failed alike would pass as equal.
  EXPECT_TRUE(a.read);
  EXPECT_EQ(a.messages, b.messages);
  EXPECT_EQ(a.readings[12], b.readings[12]);
}

}  // namespace
