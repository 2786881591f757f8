// Screenshot number reader for the game's 8-bit BMP. The picture is opened
// and its header read once; each call of draw reads one cell's lines, marks
// the ink in each column and reads the digits from the columns.
#include "picture/bmp8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "picture/bytes.h"
#include "picture/cells.h"
#include "picture/verdict.h"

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
    fault = Fault::short_header;
    got = static_cast<std::size_t>(n);
  } else {
    got = static_cast<std::size_t>(n);
    unsigned char fields[bmpinfo_size];
    std::copy(head, head + bmpinfo_size, fields);
    info = parse_bmpinfo(fields);
    if (info.bpp != 8) fault = Fault::not_8bit;
  }
}

const unsigned char* Picture::bytes(std::int64_t pos, std::size_t n, std::size_t* real) {
  if (const unsigned char* in_memory = source_->view(pos, n)) {
    if (real) *real = n;
    return in_memory;
  }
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
  const long got = source_->read_at(pos, s.bytes, line_span);  // a failed read: blank
  s.held = got < 0 ? 0 : static_cast<std::size_t>(got);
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

// Sets `bit` in column[j] for each byte j of the line that is ink. Ink is a
// few pixels of a cell's line, so eight bytes are tested at a time, and only
// where one of them is ink are they looked at one by one.
void mark_ink(const unsigned char* line, std::size_t n, int bit, int* column) {
  constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  std::size_t j = 0;
  for (; j + 8 <= n; j += 8) {
    std::uint64_t word;
    std::memcpy(&word, line + j, 8);
    const std::uint64_t x = word ^ (ones * ink);  // 0 in the bytes that are ink
    if (((x - ones) & ~x & highs) == 0) continue;
    for (std::size_t k = j; k < j + 8; ++k) column[k] |= line[k] == ink ? bit : 0;
  }
  for (; j < n; ++j) column[j] |= line[j] == ink ? bit : 0;
}

Reading failed(Fault fault) {
  return fault == Fault::short_header || fault == Fault::not_8bit ? -2 : -1;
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

std::string fault_message(const Picture& picture, const std::string& path) {
  const std::string zaq = "zaq: ";
  switch (picture.fault) {
    case Fault::none:
      break;
    case Fault::cannot_open:
      return zaq + "cannot open " + path + ": " + std::strerror(picture.error);
    case Fault::cannot_read:
      return zaq + "cannot read " + path + ": " + std::strerror(picture.error);
    case Fault::not_regular:
      return zaq + "cannot read " + path + ": not a regular file";
    case Fault::short_header:
      return zaq + path + " is not an 8-bit BMP (only " + std::to_string(picture.got) +
             (picture.got == 1 ? " byte" : " bytes") + " long)";
    case Fault::not_8bit:
      return zaq + path + " is not an 8-bit BMP (" + std::to_string(picture.info.bpp) +
             (picture.info.bpp == 1 ? " bit" : " bits") + " per pixel)";
  }
  return {};
}

// ---- The cell, read --------------------------------------------------------

Reading draw(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, Picture& picture,
             int* digits, bool* doubtful) {
  if (digits) *digits = 0;
  if (doubtful) *doubtful = false;
  if (picture.fault != Fault::none) return failed(picture.fault);
  // The columns' codes straight from the lines, as the recognizer makes them
  // from a grid: bit r for ink in row r. Any other byte, and the bytes past
  // the end of the file, which read as 0, are blank.
  int column[grid_size + 1] = {};
  visit_rows(picture, x0, x, y0, y,
             [&](int r, const unsigned char* line, std::size_t n, std::size_t) {
               mark_ink(line, n, 1 << r, column);
             });
  return scan_columns(column, sub32(y, y0), digits, doubtful);
}

// ---- The statistics screen -----------------------------------------------------

namespace {

// Whether the file ends before the last line its cells need, read in the
// order of its storage or, flipped, in the order the picture shows.
bool cut_short(Picture& picture, bool flipped) {
  const std::int64_t size = picture.size;
  const std::int64_t lines = std::abs(std::int64_t{to_int32(picture.info.height)});
  const std::int64_t stride = line_stride(picture.info);
  const Rows rows = cell_rows();
  std::int64_t first = rows.x0, last = rows.x - 1;
  if (flipped) last = lines - 1 - first;
  last = std::min(last, lines - 1);
  if (size < 0 || last < 0) return false;
  return size <
         picture.info.offset + last * stride + std::min<std::int64_t>(stride, cell_columns().y);
}

void draw_cells(Picture& picture, ScreenReading& s) {
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    s.readings[i] =
        draw(c.rows.x0, c.rows.x, c.columns.y0, c.columns.y, picture, &s.digits[i], &s.doubtful[i]);
  }
}

}  // namespace

void read_8bit(Picture& picture, const std::string& path, ScreenReading& s) {
  const std::int32_t height = to_int32(picture.info.height);  // negative when stored top down
  s.width = picture.info.width;
  s.height = std::abs(std::int64_t{height});
  s.bottom_up = height >= 0;
  const auto pixels = [&] {
    CellPixels cells_pixels(cell_count);
    for (int i = 0; i < cell_count; ++i) {
      const Cell& c = cells[i];
      sample(picture, c.rows.x0, c.rows.x, c.columns.y0, c.columns.y,
             cells_pixels[static_cast<std::size_t>(i)].at);
    }
    return cells_pixels;
  };
  const std::uint32_t compressed = compression(picture.head, picture.got, picture.info);
  if (compressed) {
    s.messages.push_back("zaq: " + path + " is " +
                         (compressed <= 2 ? "an RLE-compressed" : "a compressed") +
                         " BMP: save it uncompressed");
    s.verdict = damaged_or_other(s);
    return;
  }
  // A picture stored top down whose storage order shows nothing is read in
  // the order it shows, as a decoded picture is.
  const bool short_as_stored = cut_short(picture, false);
  const bool may_flip = height < 0 && !cut_short(picture, true);
  if (!short_as_stored) {
    draw_cells(picture, s);
    if (finish(pixels, true, path, s, !may_flip)) return;
  }
  if (may_flip) {
    picture.flipped = s.height;
    s.bottom_up = true;
    draw_cells(picture, s);
    finish(pixels, true, path, s);
    return;
  }
  s.messages.push_back("zaq: " + path + cut_short_words);
  s.verdict = damaged_or_other(s);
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
