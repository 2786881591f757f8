// Fonts drawn column by column, as a game's bitmap font is, of every kind the
// templates allow; and the marks a player's screenshot may carry over the
// numbers. For the weighing's tests and the survey that calibrates it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "reading/screen.h"

// A glyph's columns, left to right, each 11 rows from the foot: '.' the
// ground, '#' the ink, '+' the shade, '1' to '4' the font's other shades.
// The column at `telling` tells the digit; the glyph's last columns may be
// blank, its spacing.
struct DrawnGlyph {
  std::vector<std::string> columns;
  int telling = 0;
};

// How a random font is drawn. Every glyph keeps the templates: its telling
// column's ink is its digit's, the 1's next column has no ink, and no
// column the scan looks at matches a template; no glyph is wider than 7
// columns with its spacing, so that ten digits fit a cell.
struct FontStyle {
  const char* name;
  bool busy = false;    // ink at random in the columns an advance passes over
  int most_tail = 0;    // columns of ink after the advance, matching no template
  int most_gap = 1;     // blank columns after a glyph, 0 to this
  int most_left = 0;    // columns before the telling column, ink and shade
  bool shades = false;  // shade around the ink
  bool anew = false;    // every glyph on the screen drawn anew, none like another
};

struct DrawnFont {
  DrawnGlyph glyphs[10];
  std::uint8_t ink = 0x33, shade = 0x34;
  std::uint8_t shades[4] = {};
  FontStyle style;
  std::uint32_t seed = 0;  // of the glyphs drawn anew
};

// A font of the style, from the seed; the same seed gives the same font.
DrawnFont random_font(const FontStyle& style, std::uint32_t seed);
// The example's legible font as drawn glyphs.
DrawnFont legible_drawn();
// The palette index of a glyph's pixel.
std::uint8_t colour_of(const DrawnFont& font, char pixel);

// The styles of the survey and the tests.
extern const FontStyle font_styles[];
extern const int font_style_count;

// Paints the number's glyphs from `column` on, their foot on storage row
// `row`; returns the column after the last glyph's spacing. A font drawn
// anew draws each glyph afresh, from its seed and the place.
std::int64_t paint_drawn(Bitmap& bmp, std::int64_t row, std::int64_t column,
                         const std::string& digits, DrawnFont& font);

// A screen's numbers: random, of 1 to 10 digits, many rich in 1, 0 and 4.
Screen random_screen(std::uint32_t seed);

// A screen drawn in a font: the picture, the same before its numbers were
// drawn, its numbers, and where each number starts in its cell.
struct DrawnScreen {
  Bitmap bmp, ground;
  Screen screen;
  DrawnFont font;
  std::int64_t at[18] = {};
};

// The screen's numbers in the font, each at the start of its cell, on a
// ground of one colour.
DrawnScreen draw_screen(const Screen& screen, const DrawnFont& font, std::uint8_t ground = 0x1c);
Bitmap drawn_screen(const Screen& screen, DrawnFont& font, std::uint8_t ground = 0x1c);

// A mark laid over a screen: it paints the picture, where the screen's
// numbers stand, from a seed that places it.
struct MarkKind {
  const char* name;
  std::function<void(DrawnScreen&, std::uint32_t seed)> paint;
};
extern const std::vector<MarkKind> mark_kinds;

// The picture moved `columns` to the right (to the left where negative),
// the columns left empty the ground's.
Bitmap shifted(const Bitmap& bmp, int columns, std::uint8_t ground = 0x1c);

// The screen's reading, of the picture's BMP or, decoded, its PNG.
ScreenReading read_screen_of(const Bitmap& bmp, bool png = false);

// What a mark made of a screen's reading, against the clean one: refused
// (not valued at all, so nothing said silently), or read with a number
// changed in a cell that is named (doubted, or without a digit), one drawn
// exactly as the font draws what it reads, anywhere in its cell on the
// screen's own ground (no reader could tell), or one changed silently; and
// whether a word was said at all.
struct Outcome {
  bool read = false, changed = false, silent = false, exact = false, warned = false;
  // Read with a number changed, unnamed, where only its own cell tells the
  // digit beside the glyph it lost.
  bool alone = false;
  int silent_cell = -1;  // the first silent one
};
Outcome outcome_of(const Bitmap& marked, const ScreenReading& clean, const DrawnScreen& drawn,
                   bool png = false);

// Whether `read` is the cell's number with one glyph lost beside a digit
// whose part on that side no other cell of the screen shows (the digit
// before it never before another digit elsewhere, or the one after it never
// after one): nothing but the cell tells how far that digit's glyph
// reaches, and what is left of the lost glyph may be its.
bool lost_beside_a_lone_part(const Screen& s, int cell, const std::string& read);

// The number in a cell of the screen, by the cell table's order.
std::string& number_at(Screen& s, int cell);
const std::string& number_at(const Screen& s, int cell);
