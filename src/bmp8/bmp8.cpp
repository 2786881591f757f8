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
  const long got = source_->read_at(b.start, b.bytes.get(), length);
  b.held = got < 0 ? 0 : static_cast<std::size_t>(got);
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
    std::size_t got = 0;
    at[r] = in_block(pos + stride * r, n, &got);
    real[r] = static_cast<std::uint16_t>(got);  // at most n, which is at most line_span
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

// ---- The cell, read --------------------------------------------------------

namespace {

// A cell's lines as draw looks at them: each as wide as the widest cell,
// rounded up to whole steps of 16 bytes so that the loops over them have no
// tail. The lines are looked at where the statistics row's block holds them
// all, and otherwise copied, the bytes past the cell's width filled with a
// colour that counts for nothing; past the width, neither counts.
constexpr int line_room = (grid_size + 15) / 16 * 16;
// Only what tells which lines were seen, and how much of each, is cleared
// when it is made, in a few stores: a clearing of the pointers as well would
// be a string instruction, slow to start, for each cell.
struct Lines {
  const unsigned char* at[glyph_rows];  // line_room bytes of each line seen
  std::uint16_t real[glyph_rows] = {};  // of each line, the file's bytes
  bool seen[glyph_rows] = {};           // lines that lie in the file
  alignas(16) unsigned char copied[glyph_rows][line_room];
};

// Copies a line of n bytes, n at most line_room, and fills the rest of its
// room with a colour that is not the ink. Both in steps of a known length:
// the compiler makes a copy or a fill of a length known only when it runs
// with a string instruction, which costs more to start than these lines.
void copy_line(unsigned char (&to)[line_room], const unsigned char* from, std::size_t n) {
  std::fill(std::begin(to), std::end(to), static_cast<unsigned char>(~ink));
  constexpr std::size_t step = 16;
  if (n < step) {
    for (std::size_t c = 0; c < n; ++c) to[c] = from[c];
    return;
  }
  for (std::size_t c = 0; c + step <= n; c += step) std::memcpy(to + c, from + c, step);
  std::memcpy(to + n - step, from + n - step, step);  // the last step, over the one before
}

// Sets bit r of code[c], c < n, for each line r whose byte c is the ink: a
// byte a column for rows 0-7 and one for rows 8-10, so that the compiler
// takes the lines 16 columns at a time.
void ink_codes(const Lines& lines, int n, int* code) {
  static_assert(glyph_rows <= 16, "two bytes a column");
  alignas(16) unsigned char low[line_room] = {}, high[line_room] = {};
  for (int r = 0; r < glyph_rows; ++r) {
    if (!lines.seen[r]) continue;
    const unsigned char* line = lines.at[r];
    unsigned char* to = r < 8 ? low : high;
    const auto bit = static_cast<unsigned char>(1u << (r % 8));
    for (int c = 0; c < line_room; ++c) to[c] |= line[c] == ink ? bit : 0;
  }
  for (int c = 0; c < n; ++c) code[c] = low[c] | high[c] << 8;
}

// 0xff where `is` holds, 0 elsewhere: a byte lane's mask.
unsigned char mask(bool is) {
  return static_cast<unsigned char>(0u - static_cast<unsigned>(is));
}

// Each byte's column, to tell by a compare of bytes which lie in the cell.
constexpr auto column_of = [] {
  std::array<unsigned char, line_room> at{};
  for (int c = 0; c < line_room; ++c)
    at[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  return at;
}();

// The ground of a cell of whole lines whose top line, which no digit
// reaches, shows the ink and one other colour: that colour.
bool plain_ground(const Lines& lines, int w, unsigned char* ground) {
  const unsigned char* top = lines.at[glyph_rows - 1];
  const unsigned char* first = std::find_if(top, top + w, [](unsigned char b) { return b != ink; });
  if (first == top + w) return false;
  const unsigned char g = *first;
  const auto width = static_cast<unsigned char>(w);  // at most grid_size
  unsigned char others = 0;
  for (int c = 0; c < line_room; ++c)
    others |= mask(top[c] != ink) & mask(top[c] != g) &
              mask(column_of[static_cast<std::size_t>(c)] < width);
  *ground = g;
  return !others;
}

// Whether every line of the cell holds its whole width.
bool whole_lines(const Lines& lines, int w) {
  const auto n = static_cast<std::size_t>(w);
  return w > 0 && std::all_of(std::begin(lines.real), std::end(lines.real),
                              [&](std::uint16_t real) { return real >= n; });
}

// The ground of any other cell of whole lines, as the look of its pixels
// tells it: the top line's most frequent colour in the columns without ink
// (`code` holds each column's), where there are any, else in all of its
// columns, the first seen of the most frequent; none where more than a few
// colours stand there, as over a textured ground. False where the top line
// is all ink.
bool top_ground(const Lines& lines, int w, const int* code, unsigned char* ground, bool* grounded) {
  struct Tally {
    unsigned char colour[few_colours];
    int count[few_colours] = {};
    int size = 0;
    bool few = true;
    void add(unsigned char c) {
      for (int i = 0; i < size; ++i)
        if (colour[i] == c) return void(++count[i]);
      if (size == few_colours)
        few = false;
      else
        colour[size] = c, count[size++] = 1;
    }
  } above, spacing;
  const unsigned char* top = lines.at[glyph_rows - 1];
  for (int c = 0; c < w && (above.few || spacing.few); ++c) {
    if (top[c] == ink) continue;
    above.add(top[c]);
    if (!code[c]) spacing.add(top[c]);
  }
  const Tally& from = spacing.size ? spacing : above;
  if (!from.size) return false;
  *grounded = from.few;
  *ground = from.colour[std::max_element(from.count, from.count + from.size) - from.count];
  return true;
}

// What a cell's lines show beside the codes of its ink and of its drawn
// rows (bit r for row r): the least and the greatest colour that is
// neither the ink nor the ground, which tell whether there is more than
// one, `least` > `most` when there is none; and whether any is the ink.
struct Others {
  unsigned char least = 0xff, most = 0;
  bool ink = false;
};

// A cell's lines in one pass, down all of them a column at a time, which
// the compiler takes 16 columns at a step with the codes held in
// registers: each row doubles a code and adds its bit, from the top row
// down, a mask of 0xff being -1. In whole steps of 16, as far as the width
// reaches, so that they have no tail; the bytes past the width are neither
// ink nor drawn. The rows that show nothing drawn are coded, which the bytes
// past the width then are, and turned over at the end. The ground is taken
// by value: a store of a byte could otherwise change it; `grounded` is 0
// where the cell has none that can be told, and every colour is drawn.
Others see(const Lines& lines, int w, const unsigned char ground, const unsigned char grounded,
           int* ink_code, std::uint16_t* look_ink, std::uint16_t* look_drawn) {
  static_assert(glyph_rows > 8 && glyph_rows <= 16, "two bytes a column");
  constexpr int step = 16;
  static_assert(line_room % step == 0, "whole steps");
  const unsigned char* __restrict at[glyph_rows];
  std::copy(std::begin(lines.at), std::end(lines.at), at);
  alignas(16) unsigned char ink_rows[2][line_room], undrawn[2][line_room];
  alignas(16) unsigned char least[line_room], most[line_room];
  const auto width = static_cast<unsigned char>(w);  // 1 to grid_size
  const int steps = (w + step - 1) / step;
  for (int s = 0; s < steps; ++s) {
    // The codes go to this function's own arrays, which no line overlaps:
    // GCC, not knowing it of eleven pointers, would test each at run time,
    // and give up. (Clang takes the loop as it can, without being told.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
    for (int k = 0; k < step; ++k) {
      const int c = s * step + k;
      const unsigned char past = mask(column_of[static_cast<std::size_t>(c)] >= width);
      unsigned char low = 0xff, high = 0;
      const auto add = [&](int r, unsigned char& code, unsigned char& undrawn_code) {
        const unsigned char b = at[r][c];
        const unsigned char is_ink = mask(b == ink);
        const auto not_drawn =
            static_cast<unsigned char>(is_ink | (mask(b == ground) & grounded) | past);
        code = static_cast<unsigned char>(code + code - is_ink);
        undrawn_code = static_cast<unsigned char>(undrawn_code + undrawn_code - not_drawn);
        low = std::min(low, static_cast<unsigned char>(b | not_drawn));
        high = std::max(high, static_cast<unsigned char>(b & ~not_drawn));
      };
      unsigned char code = 0, undrawn_code = 0;
      for (int r = glyph_rows - 1; r >= 8; --r) add(r, code, undrawn_code);
      ink_rows[1][c] = code;
      undrawn[1][c] = undrawn_code;
      code = undrawn_code = 0;
      for (int r = 7; r >= 0; --r) add(r, code, undrawn_code);
      ink_rows[0][c] = code;
      undrawn[0][c] = undrawn_code;
      least[c] = low;
      most[c] = high;
    }
  }
  // The columns of the width; the look's are blank past it, as made.
  constexpr auto all_rows = static_cast<std::uint16_t>((1u << glyph_rows) - 1);
  std::uint16_t inks = 0;
  for (int c = 0; c < w; ++c) {
    const auto ink_rows_of_c = static_cast<std::uint16_t>(ink_rows[0][c] | ink_rows[1][c] << 8);
    const auto drawn = static_cast<std::uint16_t>(~(undrawn[0][c] | undrawn[1][c] << 8) & all_rows);
    ink_code[c] = ink_rows_of_c;
    look_ink[c] = ink_rows_of_c;
    look_drawn[c] = static_cast<std::uint16_t>(drawn | ink_rows_of_c);
    inks = static_cast<std::uint16_t>(inks | ink_rows_of_c);
  }
  Others others;
  for (int c = 0; c < steps * step; ++c) {
    others.least = std::min(others.least, least[c]);
    others.most = std::max(others.most, most[c]);
  }
  others.ink = inks != 0;
  return others;
}

// The least colour of the cell's lines above `after` that is neither the
// ink nor the ground, 256 where there is none: a pass down each line in
// wide steps, as far as the width reaches, bytes past it counting for
// nothing.
int next_other(const Lines& lines, int w, unsigned char ground, unsigned char grounded, int after) {
  constexpr int step = 16;
  const int end = (w + step - 1) / step * step;
  const auto width = static_cast<unsigned char>(w);
  const auto above = static_cast<unsigned char>(after);  // after < 255
  unsigned char least = 0xff, found = 0;
  for (int r = 0; r < glyph_rows; ++r) {
    const unsigned char* line = lines.at[r];
    for (int c = 0; c < end; ++c) {
      const unsigned char b = line[c];
      const auto is = static_cast<unsigned char>(
          mask(b > above) & mask(b != ink) & ~(mask(b == ground) & grounded) &
          mask(column_of[static_cast<std::size_t>(c)] < width));
      least = std::min(least, static_cast<unsigned char>(b | ~is));
      found |= is;
    }
  }
  return found ? least : 256;
}

// The look of a cell of the game's ink, its codes seen: the set of its
// colours, mostly the ground, the ink and one more, as a shadow or an
// outline is drawn in. Between the least and the greatest other colour
// that the codes' pass found, each next one is a pass of its own in wide
// steps, never a look at each pixel: few cells hold more than two.
void look_at_lines(const Lines& lines, int w, unsigned char ground, bool grounded, Others others,
                   CellLook& look) {
  look.w = w;
  const unsigned char grounds = grounded ? 0xff : 0;
  if (others.least <= others.most) look.colours.put(others.least, 1);
  for (int c = others.least; look.colours.few && c < others.most;) {
    c = next_other(lines, w, ground, grounds, c);
    if (look.colours.size == few_colours)
      look.colours.few = false;
    else
      look.colours.put(static_cast<Colour>(c), 1);
  }
  // Only which colours stand in the cell is weighed, not how many of each.
  if (grounded) look.colours.put(ground, 1);  // the top line shows it
  if (others.ink) look.colours.put(ink, 1);
  look.colours.few = look.colours.few && look.colours.size <= few_colours;
}

// A cell's look the long way, through its pixels: a line cut short, or a
// ground that cannot be told. Not made part of draw, whose every call would
// then take its pixels' room on the stack, a page more for a run to touch.
[[gnu::noinline]] void look_at_pixels(const Lines& lines, int w, CellLook& look) {
  CellColours colours;
  for (int r = 0; r < glyph_rows; ++r)
    for (int c = 0; c < grid_size; ++c)
      colours[r][c] = static_cast<std::size_t>(c) < lines.real[r] ? lines.at[r][c] : no_colour;
  look_at(colours, w, ink, look);
}

}  // namespace

Reading draw(std::int32_t x0, std::int32_t x, std::int32_t y0, std::int32_t y, Picture& picture,
             int* digits, bool* doubtful, CellLook* look) {
  if (digits) *digits = 0;
  if (doubtful) *doubtful = false;
  if (picture.fault != Fault::none) return failed(picture.fault);
  // A statistics row's cell finds all its lines in the row's block; any
  // other, a picture stored top down, one in memory, a cell across the end
  // of the block, copies each line as it comes, before the next read.
  Lines lines;
  if (lines_in_block(picture, x0, x, y0, y, line_room, lines.at, lines.real)) {
    std::fill(std::begin(lines.seen), std::end(lines.seen), true);
  } else {
    visit_rows(picture, x0, x, y0, y,
               [&](int r, const unsigned char* line, std::size_t n, std::size_t got) {
                 copy_line(lines.copied[r], line, n);
                 lines.at[r] = lines.copied[r];
                 lines.real[r] = static_cast<std::uint16_t>(got);  // at most grid_size
                 lines.seen[r] = true;
               });
  }
  // As wide as the lines are read, whatever bounds are asked for.
  const int w = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{y} - y0, 0, grid_size));
  // A cell to be weighed on a ground that can be told is seen in one pass,
  // into its look's codes, which are weighed only if it shows digits; any
  // other, its ink first and its look, if asked, the long way.
  unsigned char ground = 0;
  bool grounded = true;
  const bool whole = look && whole_lines(lines, w);
  // The columns' codes straight from the lines, as the recognizer makes them
  // from a grid: bit r for ink in row r. Any other byte, and the bytes past
  // the end of the file, which read as 0, are blank, and so are the columns
  // past the lines read, as the scan may be asked for more: a fill of what
  // is left, not a clearing of the whole first, which the compiler makes
  // with a string instruction slow to start.
  int column[grid_size + 1];
  std::fill(column + w, column + grid_size + 1, 0);
  // A ground of one colour is told from the top line alone; any other from
  // the columns without ink.
  bool plain = whole && plain_ground(lines, w, &ground);
  if (!plain) {
    ink_codes(lines, w, column);
    plain = whole && top_ground(lines, w, column, &ground, &grounded);
  }
  Others others;
  if (plain) others = see(lines, w, ground, grounded ? 0xff : 0, column, look->ink, look->drawn);
  int count = 0;
  const Reading reading =
      scan_columns(column, sub32(y, y0), &count, doubtful, look ? look->matches : nullptr);
  if (digits) *digits = count;
  if (look && count > 0) {
    look->reading = reading;
    look->count = count;
    if (plain)
      look_at_lines(lines, w, ground, grounded, others, *look);
    else
      look_at_pixels(lines, w, *look);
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
