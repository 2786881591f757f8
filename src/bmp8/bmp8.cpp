// Screenshot number reader for the game's 8-bit BMP. The picture is opened
// and its header read once; each call of draw reads one cell's lines, marks
// the ink in each column and reads the digits from the columns.
#include "bmp8/bmp8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "bytes/bytes.h"
#include "picture/cells.h"
#include "picture/look.h"
#include "picture/look_maker.h"

// ---- Header ----------------------------------------------------------------

namespace {

std::int8_t signed8(unsigned char c) {
  return static_cast<std::int8_t>(c <= 0x7f ? c : c - 256);
}

}  // namespace

bmpinfo parse_bmpinfo(const unsigned char (&bytes)[bmpinfo_size]) {
  bmpinfo info;
  info.h1 = signed8(bytes[0]);
  info.h2 = signed8(bytes[1]);
  info.size = le32(bytes + 2);
  info.reserved = le32(bytes + 6);
  info.offset = le32(bytes + 10);
  info.b = le32(bytes + 14);
  info.width = le32(bytes + 18);
  info.height = le32(bytes + 22);
  info.plans = le16(bytes + 26);
  info.bpp = le16(bytes + 28);
  return info;
}

std::uint32_t line_stride(const bmpinfo& info) {
  return (info.width + 3u) & ~3u;
}

std::uint32_t compression(const unsigned char* head, std::size_t got, const bmpinfo& info) {
  const bool bmp = got >= 2 && head[0] == 'B' && head[1] == 'M';
  return bmp && info.b >= 40 && got >= 34 ? le32(head + 30) : 0;
}

// ---- The open picture ------------------------------------------------------

Picture::Picture(Source& source) : source_(&source) {
  read_header();
}

Picture::Picture(const std::string& path) : file_(std::make_unique<FileSource>(path)) {
  source_ = file_.get();
  error = file_->error;
  fault = file_->fault;
  if (fault == Fault::none) read_header();
}

void Picture::read_header() {
  size = source_->size();
  const long n = source_->read_at(0, head, sizeof head);
  if (n < 0) {
    fault = Fault::cannot_read;
    error = errno;
  } else if (static_cast<std::size_t>(n) < bmpinfo_size) {
    header = Header::short_header;
    got = static_cast<std::size_t>(n);
  } else {
    got = static_cast<std::size_t>(n);
    unsigned char fields[bmpinfo_size];
    std::copy(head, head + bmpinfo_size, fields);
    info = parse_bmpinfo(fields);
    header = info.bpp == 8 ? Header::bmp8 : Header::not_8bit;
  }
}

// The bytes [pos, pos + n) where the statistics row's block holds them;
// nullptr where it does not, as in a picture in memory, which never fills it.
const unsigned char* Picture::in_block(std::int64_t pos, std::size_t n, std::size_t* real) const {
  const Block& b = block_;
  if (b.length == 0 || pos < b.start ||
      pos + static_cast<std::int64_t>(n) > b.start + static_cast<std::int64_t>(b.length))
    return nullptr;
  const std::size_t skip = static_cast<std::size_t>(pos - b.start);
  if (real) *real = b.held > skip ? std::min(n, b.held - skip) : 0;
  return b.bytes.get() + skip;
}

// Reads a cell's lines into the block, from the one asked for on in the
// order they are asked for: up the file, or down it in a picture read
// flipped.
const unsigned char* Picture::from_block(std::int64_t pos, std::size_t n, std::size_t* real) {
  const std::int64_t lines = std::int64_t{line_stride(info)} * (kept - 1);
  const auto length = static_cast<std::size_t>(lines + std::int64_t{line_span});
  Block& b = block_;
  if (b.length != length) {
    b.length = length;
    b.bytes.reset(new unsigned char[length]);
  }
  b.start = flipped ? std::max<std::int64_t>(0, pos - lines) : pos;
  const long bytes_read = source_->read_at(b.start, b.bytes.get(), length);
  b.held = bytes_read < 0 ? 0 : static_cast<std::size_t>(bytes_read);
  std::fill(b.bytes.get() + b.held, b.bytes.get() + length, 0);
  return in_block(pos, n, real);
}

bool Picture::block_lines(std::int64_t pos, std::int64_t stride, int count, std::size_t n,
                          std::size_t room, const unsigned char** at, std::uint16_t* real) {
  bytes(pos, n);
  if (count <= 0 || !in_block(pos, room, nullptr) ||
      !in_block(pos + stride * (count - 1), room, nullptr))
    return false;
  for (int r = 0; r < count; ++r) {
    std::size_t line_bytes = 0;
    at[r] = in_block(pos + stride * r, n, &line_bytes);
    real[r] = static_cast<std::uint16_t>(line_bytes);  // at most n, which is at most line_span
  }
  return true;
}

// A cell's lines follow each other in the block that held the last: a test
// small enough to be made where the lines are asked for.
const unsigned char* Picture::bytes(std::int64_t pos, std::size_t n, std::size_t* real) {
  if (const unsigned char* held = in_block(pos, n, real)) return held;
  return elsewhere(pos, n, real);
}

const unsigned char* Picture::elsewhere(std::int64_t pos, std::size_t n, std::size_t* real) {
  if (const unsigned char* in_memory = source_->view(pos, n)) {
    if (real) *real = n;
    return in_memory;
  }
  if (std::uint64_t{line_stride(info)} * (kept - 1) + line_span <= block)
    return from_block(pos, n, real);
  const auto from = [&](const Stretch& s) {
    const std::size_t skip = static_cast<std::size_t>(pos - s.start);
    if (real) *real = s.held > skip ? std::min(n, s.held - skip) : 0;
    return s.bytes + skip;
  };
  // The cells of a row ask for their lines in the same order, so the search
  // starts after the stretch found last.
  for (std::size_t k = 1; k <= kept; ++k) {
    const std::size_t i = (last_ + k) % kept;
    const Stretch& s = stretches_[i];
    if (s.start <= pos && pos + static_cast<std::int64_t>(n) <= s.start + std::int64_t{line_span}) {
      last_ = i;
      return from(s);
    }
  }
  last_ = next_;
  next_ = (next_ + 1) % kept;
  Stretch& s = stretches_[last_];
  s.start = pos;
  const long bytes_read = source_->read_at(pos, s.bytes, line_span);  // a failed read: blank
  s.held = bytes_read < 0 ? 0 : static_cast<std::size_t>(bytes_read);
  std::memset(s.bytes + s.held, 0, line_span - s.held);
  return from(s);
}

// ---- Cell sampler ----------------------------------------------------------

namespace {

// Hands each glyph row of the cell that lies in the file to visit(r, line,
// n, real): its n bytes, of which `real` are the file's. Columns beyond the
// grid are not sampled, as the recognizer reads no ink there.
template <typename Visit>
void visit_rows(Picture& picture, std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y,
                Visit visit) {
  const bmpinfo& info = picture.info;
  const std::uint32_t stride = line_stride(info);
  const std::int64_t rows = static_cast<std::int64_t>(x) - x0;
  const std::int64_t columns = static_cast<std::int64_t>(y) - y0;
  if (columns <= 0) return;
  const std::size_t n = static_cast<std::size_t>(columns < grid_size ? columns : grid_size);
  for (std::int64_t r = 0; r < rows && r < glyph_rows; ++r) {
    std::uint32_t i = static_cast<std::uint32_t>(x0) + static_cast<std::uint32_t>(r);
    if (picture.flipped) {
      const std::int64_t line = picture.flipped - 1 - (std::int64_t{x0} + r);
      if (line < 0 || line >= picture.flipped) continue;
      i = static_cast<std::uint32_t>(line);
    }
    // File positions are 32-bit, as the format's own offsets are; one that
    // wraps past 2^31 lies before the start of the file and has no pixels.
    const std::int32_t pos = to_int32(info.offset + i * stride + static_cast<std::uint32_t>(y0));
    if (pos < 0) continue;
    std::size_t real = 0;
    const unsigned char* line = picture.bytes(pos, n, &real);
    visit(static_cast<int>(r), line, n, real);
  }
}

// The cell's lines, as visit_rows would hand them over, where the row's
// block holds them all: a cell of whole glyph rows, in the order stored,
// whose positions do not wrap. False, with nothing filled, otherwise.
bool lines_in_block(Picture& picture, std::int32_t x0, std::int32_t x, std::int32_t y0,
                    std::int32_t y, std::size_t room, const unsigned char** at,
                    std::uint16_t* real) {
  const bmpinfo& info = picture.info;
  const std::uint32_t stride = line_stride(info);
  const std::int64_t columns = static_cast<std::int64_t>(y) - y0;
  if (picture.flipped || columns <= 0 || static_cast<std::int64_t>(x) - x0 < glyph_rows)
    return false;
  const auto position = [&](std::uint32_t r) {
    return to_int32(info.offset + (static_cast<std::uint32_t>(x0) + r) * stride +
                    static_cast<std::uint32_t>(y0));
  };
  // Apart by whole strides, both before 2^31: no line between them wraps.
  const std::int32_t first = position(0), last = position(glyph_rows - 1);
  if (first < 0 || last < 0 ||
      std::int64_t{last} - first != std::int64_t{stride} * (glyph_rows - 1))
    return false;
  const std::size_t n = static_cast<std::size_t>(columns < grid_size ? columns : grid_size);
  return picture.block_lines(first, stride, glyph_rows, n, room, at, real);
}

Reading failed(const Picture& picture) {
  return picture.fault != Fault::none ? -1 : -2;
}

}  // namespace

void sample(Picture& picture, std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y,
            CellColours& cell) {
  for (auto& row : cell) std::fill(std::begin(row), std::end(row), no_colour);
  visit_rows(picture, x0, x, y0, y,
             [&](int r, const unsigned char* line, std::size_t, std::size_t real) {
               for (std::size_t j = 0; j < real; ++j) cell[r][j] = line[j];
             });
}

// ---- The cell, read --------------------------------------------------------

Reading draw(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, Picture& picture,
             int* digits, bool* doubtful, CellLook* look) {
  if (digits) *digits = 0;
  if (doubtful) *doubtful = false;
  if (picture.fault != Fault::none || picture.header != Header::bmp8) return failed(picture);
  // A statistics row's cell finds all its lines in the row's block; any
  // other, a picture stored top down, one in memory, a cell across the end
  // of the block, copies each line as it comes, before the next read.
  CellLines<unsigned char> lines;
  if (!lines_in_block(picture, x0, x, y0, y, CellLines<unsigned char>::room, lines.at,
                      lines.real)) {
    static constexpr unsigned char none[CellLines<unsigned char>::room] = {};
    std::fill(std::begin(lines.at), std::end(lines.at), none);
    visit_rows(picture, x0, x, y0, y,
               [&](int r, const unsigned char* line, std::size_t n, std::size_t got) {
                 lines.copy(r, line, n, got);
               });
  }
  // As wide as the lines are read, whatever bounds are asked for.
  const int w = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{y} - y0, 0, grid_size));
  // The columns' codes straight from the lines, as the recognizer makes them
  // from a grid: bit r for ink in row r; the columns past the lines read are
  // blank, as the scan may be asked for more: a fill of what is left, not a
  // clearing of the whole first, which the compiler makes with a string
  // instruction slow to start. A cell's look is made with its codes, and
  // its colours only where it shows digits to weigh.
  int column[grid_size + 1];
  std::fill(column + w, column + grid_size + 1, 0);
  LookMaker<unsigned char> maker(lines, w, game_ink);
  maker.codes(column, look);
  int count = 0;
  const Reading reading =
      scan_columns(column, sub32(y, y0), &count, doubtful, look ? look->matches : nullptr);
  if (digits) *digits = count;
  if (look && count > 0) {
    look->reading = reading;
    look->count = count;
    maker.colours(*look);
  }
  return reading;
}

// ---- The page's pieces ------------------------------------------------------

std::vector<Range> bytes_to_read(const unsigned char* head, std::size_t got, std::int64_t size) {
  const std::vector<Range> whole{{0, size}};
  unsigned char fields[bmpinfo_size];
  if (got < Picture::head_size || !is_bmp8(head, got)) return whole;
  std::copy(head, head + bmpinfo_size, fields);
  const bmpinfo info = parse_bmpinfo(fields);
  // One stored top down may be read in either order, and its lines flipped.
  if (to_int32(info.height) < 0) return whole;
  if (compression(head, got, info)) return {{0, std::min(std::int64_t{Picture::head_size}, size)}};
  const std::int64_t stride = line_stride(info);
  const Rows rows = cell_rows();
  const std::int64_t first = std::int64_t{info.offset} + rows.x0 * stride + cell_columns().y0;
  const std::int64_t last = std::int64_t{info.offset} + (rows.x - 1) * stride + cell_columns().y0 +
                            std::int64_t{Picture::line_span};
  // Offsets near 2^32 wrap to before the start of the file, where the
  // reader finds no pixels: any file may hold them.
  if (first < std::int64_t{Picture::head_size} || last > std::int64_t{0x7fffffff}) return whole;
  const Range header{0, std::min(std::int64_t{Picture::head_size}, size)};
  if (first >= size) return {header};  // cut short before its cells: the header tells
  return {header, {first, std::min(last, size)}};
}
