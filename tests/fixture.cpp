// The pictures' digits come from the fonts written here: the tight glyphs,
// a digit's telling column and the blank columns after it, and the legible
// glyphs, drawn for a person with that column's telling rows in the ink.
// Nothing of the reader's templates is used, so that the pictures test the
// templates as well as the sampler and the scan.
#include "fixture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

// Builds in memory the eight-bit BMP pictures that the tests read numbers from. Bitmap::paint
// draws digits in a legible, a block or a tight font; paint_screen and paint_screen_anywhere use
// it to set a Screen's numbers in their cells, and speckle, blob, moved and paint_over_cell then
// spoil or shift the result. Painting ends in Bitmap::put, with row 0 the first row stored, so
// with a positive height rows count up from the bottom. file() writes the pixels as stored behind
// headers and palette, while rgb() gives a cut-out in viewing order. Noise comes from seeds, so a
// picture can be made again.
Bitmap::Bitmap(std::int32_t w, std::int32_t h, std::uint8_t background)
    : width(w), height(h), pixels(static_cast<std::size_t>(stride() * rows()), background) {}

std::uint32_t Bitmap::stride() const {
  // Rows of a BMP are padded to a multiple of four bytes: a width of 5 takes 8.
  return (static_cast<std::uint32_t>(width) + 3u) & ~3u;
}

std::int64_t Bitmap::rows() const {
  // A negative height means the rows are stored top first. It is widened before the sign is
  // changed, as the lowest int32 has no positive counterpart.
  return height < 0 ? -static_cast<std::int64_t>(height) : height;
}

void Bitmap::put(std::int64_t row, std::int64_t column, std::uint8_t index) {
  // Pixels off the picture are dropped without a word, so glyphs and blobs may hang over an edge.
  if (row < 0 || row >= rows() || column < 0 || column >= width) return;
  pixels[static_cast<std::size_t>(row * stride() + column)] = index;
}

namespace {

int digit_of(char d) {
  if (d < '0' || d > '9') throw std::invalid_argument(std::string("not a digit: ") + d);
  return d - '0';
}

// Five columns by ten rows with a two-column gap: ten digits fill the 70
// columns of a cell. After a digit the reader resumes at most six columns on
// from its telling column, never past the next digit's.
std::int64_t paint_legible(Bitmap& bmp, std::int64_t row, std::int64_t column,
                           const std::string& digits, const Font& font) {
  for (char d : digits) {
    const Glyph& glyph = legible_glyphs[digit_of(d)];
    for (int c = 0; c < legible_width; ++c) {
      for (int r = 0; r < 11; ++r) {
        // The glyph's lines are listed top first while r counts up from the bottom row, so the
        // index is turned round. Rows past the glyph's height count as blank, which still gives
        // them the halo.
        const char stroke = r < legible_height ? glyph.rows[legible_height - 1 - r][c] : ' ';
        if (stroke != ' ')
          bmp.put(row + r, column + c, stroke == '#' ? font.ink : font.shade);
        else if (font.halo)
          bmp.put(row + r, column + c, font.halo);
      }
    }
    column += legible_width + font.gap;
  }
  return column;
}

}  // namespace

// clang-format off
const TightGlyph tight_glyphs[10] = {
    {"..#.....#..", 6},  // 0
    {"#..........", 2},  // 1: its second column blank
    {"#......##..", 1},  // 2
    {"..###......", 1},  // 3
    {".#########.", 2},  // 4
    {"..####...#.", 1},  // 5
    {"..#####....", 5},  // 6
    {"##.......#.", 4},  // 7
    {"..##....#..", 5},  // 8
    {".....####..", 5},  // 9
};

// In each digit the '#' marks keep to one column and to the rows that the digit's tight column
// marks, counted from the bottom: the 0 has them in its second and eighth lines, rows 8 and 2. A
// change to one table needs the same in the other.
const Glyph legible_glyphs[10] = {
    {{" +++ ", "#   +", "+   +", "+   +", "+   +", "+   +", "+   +", "#   +", "+   +", " +++ "}},
    {{"  +  ", " ++  ", "+ +  ", "  +  ", "  +  ", "  +  ", "  +  ", "  +  ", "  +  ", "++#++"}},
    {{" +++ ", "#   +", "#   +", "    +", "   + ", "  +  ", " +   ", "+    ", "+    ", "#++++"}},
    {{" +++ ", "+   +", "    +", "    +", "  ++ ", "    #", "    #", "    #", "+   +", " +++ "}},
    {{"   # ", "  +# ", " + # ", "+  # ", "+  # ", "+++#+", "   # ", "   # ", "   # ", "   + "}},
    {{"++++#", "+    ", "+    ", "++++ ", "    #", "    #", "    #", "    #", "+   +", " +++ "}},
    {{"  ++ ", " +   ", "+    ", "#    ", "#+++ ", "#   +", "#   +", "#   +", "+   +", " +++ "}},
    {{"++#++", "    +", "    +", "   + ", "   + ", "  +  ", "  +  ", "  +  ", "  #  ", "  #  "}},
    {{" +++ ", "#   +", "+   +", "+   +", " +++ ", "+   +", "#   +", "#   +", "+   +", " +++ "}},
    {{" +++ ", "#   +", "#   +", "#   +", "#   +", " ++++", "    +", "    +", "   + ", " ++  "}},
};
// clang-format on

namespace {

// A small generator of the tests' own, the same on every platform.
std::uint32_t next_random(std::uint32_t& seed) {
  // The arithmetic wraps at 32 bits, as unsigned numbers may. The low bits of such a generator
  // repeat soonest, so the lowest eight are dropped.
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

}  // namespace

namespace {

// As far right in its glyph as the digit's advance lets the next glyph's
// telling column stand after it.
int block_telling(int digit, const Font& font) {
  // A block of 5 with a gap of 2 has a pitch of 7. The 0, six columns wide, then tells in column
  // 1, and the next glyph begins exactly six further on; the 2, one wide, is held at the block's
  // last column, 4.
  const int pitch = font.block + font.gap;
  return std::max(0, std::min(font.block - 1, pitch - tight_glyphs[digit].width));
}

std::int64_t paint_blocks(Bitmap& bmp, std::int64_t row, std::int64_t column,
                          const std::string& digits, const Font& font) {
  for (char d : digits) {
    const int digit = digit_of(d), telling = block_telling(digit, font);
    for (int c = 0; c < font.block; ++c) {
      for (int r = 0; r < legible_height; ++r) {
        // The telling column alone carries ink; the rest of the block is solid shade and says
        // nothing of the digit.
        const bool ink = c == telling && tight_glyphs[digit].column[r] == '#';
        bmp.put(row + r, column + c, ink ? font.ink : font.shade);
      }
    }
    column += font.block + font.gap;
  }
  return column;
}

}  // namespace

std::int64_t telling_column(char d, const Font& font) {
  const int digit = digit_of(d);
  if (font.block) return block_telling(digit, font);
  if (!font.legible) return 0;
  // The first column with a '#' is the telling one: column 4 for the 3, column 3 for the 4.
  for (int c = 0; c < legible_width; ++c) {
    for (const char* row : legible_glyphs[digit].rows)
      if (row[c] == '#') return c;
  }
  return 0;
}

std::int64_t Bitmap::paint(std::int64_t row, std::int64_t column, const std::string& digits,
                           const Font& font) {
  if (font.legible) return paint_legible(*this, row, column, digits, font);
  if (font.block) return paint_blocks(*this, row, column, digits, font);
  // The seed comes from the place, so the same number painted at the same spot gets the same
  // noise.
  std::uint32_t seed = static_cast<std::uint32_t>(row * 7919 + column);
  for (char d : digits) {
    const int digit = digit_of(d);
    const TightGlyph& glyph = tight_glyphs[digit];
    const bool next_blank = digit == 1;
    for (int c = 0; c < glyph.width; ++c) {
      // Column 0 tells the digit; the 1's second column must stay blank.
      const char* pattern = nullptr;
      // With decoys, the columns after the first carry other digits' telling columns: behind a 0
      // stand those of 2 to 6. The digit's own cannot come up, since c stays below 6.
      if (c == 0)
        pattern = glyph.column;
      else if (font.decoys && !next_blank)
        pattern = tight_glyphs[(c + digit + 1) % 10].column;
      for (int r = 0; r < 11; ++r) {
        // About one pixel in three of the later columns is inked, except beside a 1.
        const bool busy = font.busy && c > 0 && !next_blank && next_random(seed) % 3 == 0;
        if ((pattern && pattern[r] == '#') || busy)
          put(row + r, column + c, font.ink);
        else if (font.halo)
          put(row + r, column + c, font.halo);
      }
    }
    column += glyph.width + font.gap;
  }
  return column;
}

std::int64_t painted_width(const std::string& digits, const Font& font) {
  std::int64_t width = 0;
  for (char d : digits) {
    width += (font.legible ? legible_width
              : font.block ? font.block
                           : tight_glyphs[digit_of(d)].width) +
             font.gap;
  }
  // The gap after the last digit is not part of the width, and an empty text has no last gap to
  // take off.
  return digits.empty() ? 0 : width - font.gap;
}

void put_le16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<char>(value & 0xff);
  bytes.at(at + 1) = static_cast<char>(value >> 8);
}

void put_le32(std::string& bytes, std::size_t at, std::uint32_t value) {
  put_le16(bytes, at, static_cast<std::uint16_t>(value & 0xffff));
  put_le16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// A dark panel's palette: index i is a grey of brightness i, except the ink
// and the legible font's shade, a gold and a gold a shade darker.
std::array<std::uint8_t, 3> palette_colour(std::uint32_t i) {
  if (i == legible_font.ink) return {0xf0, 0xc8, 0x30};
  if (i == legible_font.shade) return {0xe6, 0xbe, 0x2e};
  const auto grey = static_cast<std::uint8_t>(i);
  return {grey, grey, grey};
}

std::string Bitmap::file() const {
  // 14 bytes of file header, 40 of information header and 256 palette entries of four bytes put
  // the pixels at 1078.
  const std::uint32_t palette = 256 * 4, offset = 14 + 40 + palette;
  std::string bytes(offset, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  put_le32(bytes, 2, offset + static_cast<std::uint32_t>(pixels.size()));
  put_le32(bytes, offset_at, offset);
  put_le32(bytes, 14, 40);  // BITMAPINFOHEADER
  put_le32(bytes, width_at, static_cast<std::uint32_t>(width));
  // A negative height goes in as two's complement, which tells a reader of the file that the top
  // row comes first.
  put_le32(bytes, height_at, static_cast<std::uint32_t>(height));
  put_le16(bytes, 26, 1);
  put_le16(bytes, bpp_at, 8);
  put_le32(bytes, 34, static_cast<std::uint32_t>(pixels.size()));
  put_le32(bytes, 46, 256);
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::size_t at = 14 + 40 + 4 * i;
    const std::array<std::uint8_t, 3> c = palette_colour(i);
    bytes[at] = static_cast<char>(c[2]);  // blue, green, red
    bytes[at + 1] = static_cast<char>(c[1]);
    bytes[at + 2] = static_cast<char>(c[0]);
  }
  bytes.append(pixels.begin(), pixels.end());
  return bytes;
}

std::vector<std::uint8_t> Bitmap::rgb(std::int64_t row0, std::int64_t row1, std::int64_t col0,
                                      std::int64_t col1, int scale) const {
  std::vector<std::uint8_t> out;
  // A picture stored bottom up has its top line last.
  for (std::int64_t k = row0; k < row1; ++k) {
    // Rows 10 to 12 of a bottom-up picture come out as 12, 11, 10: for k = 10, 10 + 13 - 1 - 10 is
    // 12.
    const std::int64_t r = height < 0 ? k : row0 + row1 - 1 - k;
    // Lines and pixels are each repeated scale times, so a scale of 2 turns one pixel into four.
    for (int copy = 0; copy < scale; ++copy) {
      for (std::int64_t c = col0; c < col1; ++c) {
        const std::array<std::uint8_t, 3> p =
            palette_colour(pixels.at(static_cast<std::size_t>(r * stride() + c)));
        for (int n = 0; n < scale; ++n) out.insert(out.end(), p.begin(), p.end());
      }
    }
  }
  return out;
}

void paint_screen(Bitmap& bmp, const Screen& screen, const Font& font) {
  const std::pair<const ScreenRow*, std::int64_t> rows[] = {
      {&screen.gathered, gathered_row}, {&screen.bought, bought_row}, {&screen.sold, sold_row}};
  for (const auto& [numbers, row] : rows) {
    for (std::size_t i = 0; i < numbers->size(); ++i) {
      bmp.paint(row, first_column + column_step * static_cast<std::int64_t>(i), (*numbers)[i],
                font);
    }
  }
}

void paint_screen_anywhere(Bitmap& bmp, const Screen& screen, const Font& font,
                           std::uint32_t seed) {
  const std::pair<const ScreenRow*, std::int64_t> rows[] = {
      {&screen.gathered, gathered_row}, {&screen.bought, bought_row}, {&screen.sold, sold_row}};
  for (const auto& [numbers, row] : rows) {
    for (std::size_t i = 0; i < numbers->size(); ++i) {
      const std::string& number = (*numbers)[i];
      // The last column of a 1 needs a blank one after it, which the cell's
      // edge gives.
      const std::int64_t room = 70 - painted_width(number, font);
      // The offset runs from 0 to room inclusive: a number 60 wide starts 0 to 10 columns in. One
      // that fills the cell stays at its left edge.
      const std::int64_t at = room > 0 ? next_random(seed) % (room + 1) : 0;
      bmp.paint(row, first_column + column_step * static_cast<std::int64_t>(i) + at, number, font);
    }
  }
}

void speckle(Bitmap& bmp, int per_mille, std::uint8_t index, std::uint32_t seed) {
  for (std::int64_t r = sold_row; r < gathered_row + 11; ++r) {
    for (std::int64_t c = first_column; c < first_column + 5 * column_step + 70; ++c) {
      // A number is drawn for each pixel whether or not it is speckled, so with the same seed a
      // higher per_mille keeps the lower one's speckles and adds to them.
      if (next_random(seed) % 1000 < static_cast<std::uint32_t>(per_mille)) bmp.put(r, c, index);
    }
  }
}

Bitmap moved(const Bitmap& bmp, int rows, std::uint8_t background) {
  Bitmap out(bmp.width, bmp.height, background);
  for (std::int64_t r = 0; r < out.rows(); ++r) {
    // A positive shift moves the picture to higher rows. What leaves the picture is lost, and rows
    // with no source keep the background.
    const std::int64_t from = r - rows;
    if (from < 0 || from >= bmp.rows()) continue;
    for (std::int64_t c = 0; c < out.width; ++c)
      out.put(r, c, bmp.pixels[static_cast<std::size_t>(from * bmp.stride() + c)]);
  }
  return out;
}

void blob(Bitmap& bmp, std::int64_t row, std::int64_t column, std::int64_t radius,
          std::uint8_t index) {
  for (std::int64_t r = row - radius; r <= row + radius; ++r) {
    for (std::int64_t c = column - radius; c <= column + radius; ++c) {
      // A radius of 1 gives five pixels, the centre and its four neighbours.
      if ((r - row) * (r - row) + (c - column) * (c - column) <= radius * radius)
        bmp.put(r, c, index);
    }
  }
}

void paint_over_cell(Bitmap& bmp, std::int64_t row, std::int64_t column, std::uint8_t index) {
  for (std::int64_t r = row; r < row + 11; ++r) {
    for (std::int64_t c = column; c < column + 70; ++c) bmp.put(r, c, index);
  }
}

Bitmap statistics_screen(const Screen& screen, std::int32_t width, std::int32_t height,
                         const Font& font) {
  Bitmap bmp(width, height, 0x10);
  paint_screen(bmp, screen, font);
  return bmp;
}

// clang-format off
// Small letters, three pixels wide and five high, top row first.
const std::pair<char, std::array<const char*, 5>> letters[] = {
    {'a', {"   ", " ##", "# #", "# #", " ##"}}, {'b', {"#  ", "#  ", "## ", "# #", "## "}},
    {'c', {"   ", " ##", "#  ", "#  ", " ##"}}, {'d', {"  #", "  #", " ##", "# #", " ##"}},
    {'e', {"   ", " # ", "###", "#  ", " ##"}}, {'f', {" ##", "#  ", "## ", "#  ", "#  "}},
    {'g', {"   ", " ##", "# #", " ##", "## "}}, {'h', {"#  ", "#  ", "## ", "# #", "# #"}},
    {'i', {" # ", "   ", " # ", " # ", " # "}}, {'l', {"#  ", "#  ", "#  ", "#  ", " # "}},
    {'n', {"   ", "## ", "# #", "# #", "# #"}}, {'o', {"   ", " # ", "# #", "# #", " # "}},
    {'r', {"   ", "# #", "## ", "#  ", "#  "}}, {'s', {"   ", " ##", "#  ", "  #", "## "}},
    {'t', {" # ", "###", " # ", " # ", "  #"}}, {'u', {"   ", "# #", "# #", "# #", " ##"}},
    {'w', {"   ", "# #", "# #", "###", "# #"}},
};
// clang-format on

void paint_label(Bitmap& bmp, std::int64_t row, std::int64_t column, const std::string& text,
                 std::uint8_t index) {
  for (const char ch : text) {
    for (const auto& [letter, glyph] : letters) {
      if (letter != ch) continue;
      for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
          // row is the letter's lowest line, while the glyph lists its top line first.
          if (glyph[static_cast<std::size_t>(r)][c] == '#') bmp.put(row + 4 - r, column + c, index);
        }
      }
    }
    // Three columns of letter and one blank; a character not in the table leaves its space empty.
    column += 4;
  }
}

namespace {

void fill(Bitmap& bmp, std::int64_t row0, std::int64_t row1, std::int64_t col0, std::int64_t col1,
          std::uint8_t index) {
  for (std::int64_t r = row0; r < row1; ++r) {
    for (std::int64_t c = col0; c < col1; ++c) bmp.put(r, c, index);
  }
}

}  // namespace

const Screen sample_screen{
    {"184500", "31200", "98750", "1204310", "64000", "22450"},
    {"1200", "0", "500", "20000", "0", "3000"},
    {"0", "4500", "250", "0", "15000", "0"},
};

Bitmap sample_screenshot(std::int32_t width, std::int32_t height) {
  // Later painting covers earlier, so the panel goes down first and the numbers last.
  Bitmap bmp(width, height, 0x10);
  // The statistics panel around the numbers, in greys the digits never use.
  fill(bmp, panel_row0 + 4, panel_row1 - 4, panel_col0, panel_col1, 0x1c);
  fill(bmp, panel_row1 - 4, panel_row1, panel_col0, panel_col1, 0x70);
  fill(bmp, panel_row0, panel_row0 + 4, panel_col0, panel_col1, 0x70);
  // Each column's resource, an icon and its name, and each row's name.
  const char* const resources[] = {"wood", "gold", "stone", "food", "iron", "coal"};
  for (int i = 0; i < 6; ++i) {
    const std::int64_t c = first_column + column_step * i;
    // The six icons differ in brightness, from 0x80 to 0xf8; a seventh step would no longer fit in
    // a byte.
    fill(bmp, 704, 724, c, c + 20, static_cast<std::uint8_t>(0x80 + 0x18 * i));
    paint_label(bmp, 690, c, resources[i], label_shade);
  }
  const std::pair<std::int64_t, const char*> rows[] = {
      {gathered_row, "gathered"}, {bought_row, "bought"}, {sold_row, "sold"}};
  for (const auto& [row, label] : rows) paint_label(bmp, row + 2, 470, label, label_shade);
  paint_screen(bmp, sample_screen, legible_font);
  return bmp;
}
