// The game's own 8-bit BMP: its header, the picture opened once for all its
// cells, and draw, which samples one cell's ink and reads its digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture/digits.h"
#include "picture/kind.h"
#include "picture/look.h"
#include "picture/pixels.h"
#include "picture/reading.h"
#include "picture/source.h"

// The first 30 bytes of a BMP file, in file order.
struct bmpinfo {
  std::int8_t h1, h2;      // signature, "BM"
  std::uint32_t size;      // file size
  std::uint32_t reserved;  //
  std::uint32_t offset;    // start of the pixel data
  std::uint32_t b;         // size of the information header
  std::uint32_t width;     // pixels per line
  std::uint32_t height;    // lines; negative (as signed) when stored top down
  std::uint16_t plans;     // colour planes
  std::uint16_t bpp;       // bits per pixel
};

constexpr std::size_t bmpinfo_size = 30;
bmpinfo parse_bmpinfo(const unsigned char (&bytes)[bmpinfo_size]);

// The bytes from one stored line to the next: the width, padded to a
// multiple of 4 as every line of an 8-bit picture is, in 32 bits, as the
// file's positions are.
std::uint32_t line_stride(const bmpinfo& info);

// The compression field, which stands after the 30 bytes in the headers
// that have one: 0, none, in the game's BMP, and also where there is none.
std::uint32_t compression(const unsigned char* head, std::size_t got, const bmpinfo& info);

// What an open picture's first bytes are to the 8-bit reader: not read (its
// file gave none), a header it reads, one shorter than the 30 bytes of a
// BMP's header, or one not of 8 bits per pixel.
enum class Header { unread, bmp8, short_header, not_8bit };

// A picture opened once for all its cells: the header, read at the start,
// and the stretches of its lines read so far, from a file or from memory.
class Picture {
 public:
  explicit Picture(Source& source);
  // Opens the file itself, and closes it at the end.
  explicit Picture(const std::string& path);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // The n bytes, at most line_span, from file position pos on, valid until
  // the next call; *real of them are the file's. Bytes past the end of the
  // file, or that cannot be read, are 0: never the game's ink.
  const unsigned char* bytes(std::int64_t pos, std::size_t n, std::size_t* real = nullptr);

  Source& source() { return *source_; }

  // The `count` lines `stride` apart from file position pos on, where the
  // statistics row's block, read for them if it holds none of them, holds
  // `room` bytes of each: in at[] each line, of which real[] of the first n
  // are the file's, as bytes() gives them. False, with neither filled, where
  // it does not hold them all.
  bool block_lines(std::int64_t pos, std::int64_t stride, int count, std::size_t n,
                   std::size_t room, const unsigned char** at, std::uint16_t* real);

  // What a read costs hardly depends on its length, so each line is read
  // this far from the first byte asked for: the six cells of a statistics
  // row, side by side within 470 columns, then share each line's read. And
  // where a cell's lines lie within `block` bytes, as in any picture up to
  // 3200 pixels wide, they are read in one, for all six: a read for each
  // statistics row.
  static constexpr std::size_t line_span = 512;
  static constexpr std::size_t block = 32 * 1024;

  // When not 0, the picture's rows are counted as it shows them, from its
  // bottom line: row i is the stored line flipped - 1 - i of a picture
  // stored top down, whose lines number `flipped`.
  std::int64_t flipped = 0;

  Fault fault = Fault::none;
  Header header = Header::unread;
  int error = 0;           // errno of a failed open or read
  std::int64_t size = -1;  // of the file, in bytes; -1 when the system does not say
  // The first bytes, as read, for telling a file's kind: the 30 of bmpinfo
  // and the rest of a BMP's information header, its compression among them.
  static constexpr std::size_t head_size = head_bytes;
  std::size_t got = 0;  // how many, fewer for a short file
  unsigned char head[head_size] = {};
  bmpinfo info{};  // valid unless the fault is cannot_open or cannot_read

 private:
  void read_header();

  struct Stretch {
    std::int64_t start = -(std::int64_t{1} << 62);  // none yet: covers no position
    std::size_t held = 0;                           // of them the file's
    unsigned char bytes[line_span];
  };
  // A cell's lines: the cells of a row then find them all.
  static constexpr std::size_t kept = glyph_rows;

  const unsigned char* from_block(std::int64_t pos, std::size_t n, std::size_t* real);
  const unsigned char* in_block(std::int64_t pos, std::size_t n, std::size_t* real) const;
  const unsigned char* elsewhere(std::int64_t pos, std::size_t n, std::size_t* real);

  std::unique_ptr<FileSource> file_;  // when opened by its path
  Source* source_ = nullptr;
  Stretch stretches_[kept];
  std::size_t next_ = 0, last_ = kept - 1;
  // The lines of the statistics row read last, for its cells. One row is
  // kept, not three: each is some 11 KB of fresh memory, whose pages cost a
  // run more to touch than the rare reading again of a row whose pixels
  // must be counted. Not cleared when made: only what the file does not
  // fill is.
  struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t length = 0;
    std::int64_t start = 0;
    std::size_t held = 0;  // of them the file's
  };
  Block block_;
};

// Copies the pixels of the cell of storage rows [x0, x) and pixel columns
// [y0, y) of an 8-bit picture, as palette indices.
void sample(Picture& picture, std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y,
            CellColours& cell);

// Reads the number in the cell of storage rows [x0, x) and pixel columns
// [y0, y) of the picture, in the game's ink: -1 when its file cannot be
// read, -2 when its header is not an 8-bit BMP's (its fault or its header
// says why), otherwise the number, with the count of its digits
// in *digits and whether ink stands beside them that no digit explains in
// *doubtful; and, of a cell that shows digits, its look for weighing them.
Reading draw(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, Picture& picture,
             int* digits = nullptr, bool* doubtful = nullptr, CellLook* look = nullptr);

// The parts of a file that reading it takes, [from, to), given its first
// `got` bytes: the header and, of the game's own BMP, the stretches of the
// lines that its cells lie in; of any other picture, the whole file. Bytes
// left out may read as 0 and the readings stay the same.
std::vector<Range> bytes_to_read(const unsigned char* head, std::size_t got, std::int64_t size);
