// Writes 8-bit BMP pictures for the tests: numbers painted in the game's digit
// font anywhere on the picture, with line padding, either storage order and
// other palette indices around the ink; and the bundled example.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_io.h"

struct Font {
  // The columns a glyph's advance passes over hold other digits' columns,
  // which a reader that looked at them would take for digits.
  bool decoys = false;
  int gap = 1;            // blank columns after each glyph
  std::uint8_t halo = 0;  // painted on the blank cells of each glyph's columns
  std::uint8_t ink = 0x33;
  // Each digit drawn whole, as a person reads it: its strokes in the shade, a
  // colour close to the ink's, and in the ink only the rows of its template
  // column that the reader must see. Otherwise a glyph is its template column
  // alone, which the reader's tests need.
  bool legible = false;
  std::uint8_t shade = 0x34;
  // Tight glyphs whose columns that an advance passes over hold ink at
  // random, as a font may: the reader never looks at them.
  bool busy = false;
  // Glyphs of this many columns (when not 0), drawn as blocks of the shade
  // with the telling column's telling rows in the ink: a font of other
  // widths than the legible one, its telling column where the advance of the
  // digit lets it stand.
  int block = 0;
};

// The font of the end-to-end pictures and the bundled example.
constexpr Font legible_font{false, 2, 0, 0x33, true, 0x34};

// Fonts drawn as shapes, as the game's is, of other widths: four columns a
// glyph with two blank after it, and six with one.
constexpr Font narrow_blocks{false, 2, 0, 0x33, false, 0x34, false, 4};
constexpr Font wide_blocks{false, 1, 0, 0x33, false, 0x34, false, 6};

// Where a glyph's telling column stands, from its first column.
std::int64_t telling_column(char digit, const Font& font);

// The game's font as these tests draw it, written here from the glyphs
// themselves and never taken from the reader's templates, so that a wrong
// template reads these pictures wrongly and fails its tests.
//
// A tight glyph is the one column by which the game's digits are told
// apart, rows from the foot (row 0) up, '#' ink; the columns after it, up
// to where the next digit may start, are blank.
struct TightGlyph {
  const char* column;
  int width;  // columns from its start to where the next digit may start
};
extern const TightGlyph tight_glyphs[10];  // by digit

// A digit of the legible font: five columns, rows from the top (row 9) down
// to the foot (row 0), '#' a stroke in the ink, '+' a stroke in the shade,
// ' ' blank. Only the strokes that tell the digit apart are ink.
constexpr int legible_width = 5, legible_height = 10;
struct Glyph {
  const char* rows[legible_height];
};
extern const Glyph legible_glyphs[10];  // by digit

struct Bitmap {
  // A negative height stores the lines from the top down, as the format allows.
  Bitmap(std::int32_t width, std::int32_t height, std::uint8_t background = 0);

  std::uint32_t stride() const;
  std::int64_t rows() const;

  // Storage rows and pixel columns; places outside the picture are ignored.
  void put(std::int64_t row, std::int64_t column, std::uint8_t index);

  // Paints digits with the glyphs' foot (template row 0) on storage row `row`
  // and the first glyph's first column at `column`; returns the column after.
  std::int64_t paint(std::int64_t row, std::int64_t column, const std::string& digits,
                     const Font& font = {});

  std::string file() const;  // the whole BMP file

  // Storage rows [row0, row1) and columns [col0, col1) as a person sees them:
  // RGB, top line first, each pixel `scale` times in each direction.
  std::vector<std::uint8_t> rgb(std::int64_t row0, std::int64_t row1, std::int64_t col0,
                                std::int64_t col1, int scale = 1) const;

  std::int32_t width, height;
  std::vector<std::uint8_t> pixels;  // in storage order, each line padded
};

// The colours of the pictures' palette, red, green and blue.
std::array<std::uint8_t, 3> palette_colour(std::uint32_t index);

// Header fields can be patched in the file to make broken pictures.
constexpr std::size_t bpp_at = 28, width_at = 18, height_at = 22, offset_at = 10;
void put_le16(std::string& bytes, std::size_t at, std::uint16_t value);
void put_le32(std::string& bytes, std::size_t at, std::uint32_t value);

// The statistics screen's rows, each in the screen's order: wood, gold, stone,
// food, iron, coal. An empty string leaves a cell empty.
using ScreenRow = std::array<std::string, 6>;
struct Screen {
  ScreenRow gathered, bought, sold;
};

// Where the game draws the rows: the foot of each row's digits, in storage
// rows, and the first column of the leftmost number.
constexpr std::int64_t gathered_row = 670, bought_row = 514, sold_row = 488;
constexpr std::int64_t first_column = 532, column_step = 80;

void paint_screen(Bitmap& bmp, const Screen& screen, const Font& font = {});

// The columns that painting the digits takes.
std::int64_t painted_width(const std::string& digits, const Font& font);

// Paints each number at a place of its own in its cell, chosen at random
// from `seed` among those where the whole number fits.
void paint_screen_anywhere(Bitmap& bmp, const Screen& screen, const Font& font, std::uint32_t seed);

// Sets a share of the pixels of the cells' area (the rows and columns all
// the cells span) to `index` at random, as terrain or another screen in the
// game's palette would: `per_mille` of every thousand.
void speckle(Bitmap& bmp, int per_mille, std::uint8_t index, std::uint32_t seed);

// The picture with every line moved `rows` storage rows, the lines left
// empty the background's, as a screen cut or grabbed a row off.
Bitmap moved(const Bitmap& bmp, int rows, std::uint8_t background = 0x10);

// Paints a solid disc of `index`, its centre at storage row `row` and
// column `column`, as a blot or an icon would stand there.
void blob(Bitmap& bmp, std::int64_t row, std::int64_t column, std::int64_t radius,
          std::uint8_t index);

// Paints the cell whose digits' foot is on storage row `row` and whose first
// column is `column` all in one palette index, as an editor paints one out.
void paint_over_cell(Bitmap& bmp, std::int64_t row, std::int64_t column, std::uint8_t index);
Bitmap statistics_screen(const Screen& screen, std::int32_t width = 1024, std::int32_t height = 768,
                         const Font& font = {});

// The bundled example's screenshot: a long game with a busy market. Larger
// sizes put the same statistics panel on a larger screen.
extern const Screen sample_screen;
Bitmap sample_screenshot(std::int32_t width = 1024, std::int32_t height = 768);

// Writes a label in small letters, the foot of the letters on storage row
// `row`, in a colour far from the ink's.
constexpr std::uint8_t label_shade = 0xb4;
void paint_label(Bitmap& bmp, std::int64_t row, std::int64_t column, const std::string& text,
                 std::uint8_t index = label_shade);

// The statistics panel of the example, in storage rows and columns.
constexpr std::int64_t panel_row0 = 456, panel_row1 = 744, panel_col0 = 300, panel_col1 = 1010;
