// Reading the statistics screen. The kind of a picture is told once, by its
// first bytes, and a table says what reads each kind. The game's own 8-bit
// BMP is read as it is stored, in palette index 0x33; a PNG or a
// true-colour BMP is decoded first. Where the game's ink does not read every
// cell, or there is no palette at all, the ink is the colour in which the
// most cells are read (ink.h). A picture in which too few cells are read is
// not the statistics screen, and gives no results.
#include "picture/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "picture/bmp8.h"
#include "picture/bytes.h"
#include "picture/decoder.h"
#include "picture/ink.h"
#include "picture/kind.h"

namespace {

// What the cells cover.
const std::int64_t screen_width = cell_columns().y, screen_height = cell_rows().x;
constexpr std::int64_t game_width = 1024, game_height = 768;  // the game's screen
// A picture of the screen's size with this many cells read, but not enough,
// is a statistics screen partly read: damaged, not another picture.
constexpr int partly_read = cell_count / 3;
const std::string cut_short_words = " is cut short: save the screenshot again";

std::string size_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Cells beyond the picture's edge are read in lines that are not theirs.
bool is_small(const ScreenReading& s) {
  return s.width < screen_width || s.height < screen_height;
}

std::string small_warning(const ScreenReading& s, const std::string& path) {
  return "zaq: " + path + " is " + size_text(s.width, s.height) + " pixels, smaller than the " +
         size_text(screen_width, screen_height) + " statistics screen; its numbers may be misread";
}

// A cell without a digit means the picture shows something else there. Its
// reading, 0, may still be right.
std::string no_digit_warning(const ScreenReading& s, const std::string& path) {
  std::string empty;
  int count = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i]) continue;
    empty += (count++ ? ", " : "") + std::string(cells[i].what);
  }
  if (count == 0) return {};
  return "zaq: " + path + ": no digit in " + std::to_string(count) + " of the " +
         std::to_string(cell_count) + " cells (" + empty +
         "); is it the statistics screen, saved at 1024x768?";
}

std::string times(std::int64_t k) {
  const char* const words[] = {"", "", "twice", "three times", "four times"};
  return k < 5 ? words[k] : std::to_string(k) + " times";
}

// What a picture that shows no statistics screen is, as far as its size
// tells, and what to do about it.
std::string advice(const ScreenReading& s) {
  if (s.width == game_width && s.height == game_height)
    return "; it is another screen or picture: open the statistics screen in the game and "
           "save it with the game's own key";
  const std::string size = ": it is " + size_text(s.width, s.height) + " pixels, ";
  const std::int64_t k = s.width / game_width;
  if (k >= 2 && s.width == k * game_width && s.height == k * game_height)
    return size + times(k) + " the game's " + size_text(game_width, game_height) +
           "; save the screenshot with the game's own key, unscaled";
  return size + "not the game's " + size_text(game_width, game_height) +
         "; save the whole screen with the game's own key, at 1024x768, neither cut nor scaled";
}

std::string no_number(const ScreenReading& s, const std::string& path) {
  return "zaq: " + path + ": no number in any of the " + std::to_string(cell_count) + " cells" +
         advice(s);
}

std::string not_a_screen(const ScreenReading& s, const std::string& path, int read) {
  return "zaq: " + path +
         " shows no numbers of the game's statistics screen: a number of the game's font in "
         "only " +
         std::to_string(read) + " of the " + std::to_string(cell_count) + " cells" + advice(s);
}

// Ink beside a cell's digits that is no digit of the game's font: another
// screen, or a stray mark. Its reading may still be right.
std::string doubtful_warning(const ScreenReading& s, const std::string& path) {
  std::string list;
  int count = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i] == 0 || !s.doubtful[i]) continue;
    list += (count++ ? ", " : "") + std::string(cells[i].what) + ": " +
            std::to_string(s.readings[i]) + "?";
  }
  if (count == 0) return {};
  return "zaq: " + path + ": ink beside the digits that is no digit of the game's font in " +
         std::to_string(count) + " of the " + std::to_string(cell_count) + " cells (" + list +
         "); check " + (count == 1 ? "that number" : "those numbers") + " against the picture";
}

int cells_with_digits(const ScreenReading& s) {
  return static_cast<int>(
      std::count_if(std::begin(s.digits), std::end(s.digits), [](int d) { return d > 0; }));
}

int cells_read(const ScreenReading& s) {
  int n = 0;
  for (int i = 0; i < cell_count; ++i) n += cell_read(s, i) ? 1 : 0;
  return n;
}

// Whether the picture is as large as the statistics screen: one that is,
// and shows some of its numbers or cannot be read, is a damaged screen.
bool screen_sized(const ScreenReading& s) {
  return s.width >= screen_width && s.height >= screen_height;
}

Found damaged_or_other(const ScreenReading& s) {
  return screen_sized(s) ? Found::damaged : Found::other_picture;
}

// The pixels of every cell, of an 8-bit picture or a decoded one.
template <typename AnyPicture>
CellPixels sample_cells(AnyPicture& picture) {
  CellPixels pixels(cell_count);
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    sample(picture, c.rows.x0, c.rows.x, c.columns.y0, c.columns.y,
           pixels[static_cast<std::size_t>(i)].at);
  }
  return pixels;
}

std::string ambiguous(const Inks& inks, bool palette, const std::string& path) {
  std::string list;
  const std::size_t shown = std::min<std::size_t>(inks.found.size(), 4);
  for (std::size_t i = 0; i < shown; ++i) {
    list += (i == 0                       ? ""
             : i + 1 == inks.found.size() ? " and "
                                          : ", ") +
            colour_name(inks.found[i], palette);
  }
  if (shown < inks.found.size()) list += ", ...";
  const std::string where =
      inks.cells == cell_count
          ? "every cell shows"
          : std::to_string(inks.cells) + " of the " + std::to_string(cell_count) + " cells show";
  return "zaq: " + path + " is ambiguous: " + where + " a number in " +
         std::to_string(inks.found.size()) + " colours (" + list +
         "), and they read differently; is it the statistics screen?";
}

// Reads the cells in the ink found, when the picture's cells are read in
// more cells in it than in the game's; then says what was read, or why
// nothing was. `palette` tells an 8-bit picture from a decoded one. False,
// with nothing said, when too few cells are read and `last` is false: the
// picture may still be read another way.
template <typename AnyPicture>
bool finish(AnyPicture& picture, bool palette, const std::string& path, ScreenReading& s,
            bool last = true) {
  const int in_game_ink = cells_read(s);
  int best = in_game_ink;  // the most cells any colour reads
  std::string found_in;
  if (in_game_ink < cell_count) {
    const Inks inks = find_inks(sample_cells(picture), palette ? ink : no_colour,
                                std::max(screen_cells, in_game_ink + 1));
    if (!inks.agree) {
      if (is_small(s)) s.messages.push_back(small_warning(s, path));
      s.messages.push_back(ambiguous(inks, palette, path));
      s.found = damaged_or_other(s);
      return true;
    }
    // Another colour may read a cell or two by chance, as a photograph's do.
    if (inks.best >= partly_read) best = std::max(best, inks.best);
    if (!inks.found.empty()) {
      std::copy(std::begin(inks.readings), std::end(inks.readings), s.readings);
      std::copy(std::begin(inks.digits), std::end(inks.digits), s.digits);
      std::copy(std::begin(inks.doubtful), std::end(inks.doubtful), s.doubtful);
      if (palette) {
        char game[8];
        std::snprintf(game, sizeof game, "0x%02x", ink);
        found_in = "zaq: " + path + ": the digits are in " + colour_name(inks.found.front(), true) +
                   ", not the game's " + game + ", and were read in it";
      }
    }
  }
  if (cells_read(s) < screen_cells) {
    if (!last) return false;
    s.messages.push_back(best == 0 ? no_number(s, path) : not_a_screen(s, path, best));
    s.found = best >= partly_read ? damaged_or_other(s) : Found::other_picture;
    return true;
  }
  const bool small = is_small(s);
  if (small) s.messages.push_back(small_warning(s, path));
  if (!found_in.empty()) s.messages.push_back(found_in);
  if (!small && cells_with_digits(s) < cell_count) s.messages.push_back(no_digit_warning(s, path));
  const std::string doubt = doubtful_warning(s, path);
  if (!doubt.empty()) s.messages.push_back(doubt);
  s.read = true;
  s.found = Found::screen;
  return true;
}

// ---- The game's 8-bit BMP ------------------------------------------------------

// Whether the file ends before the last line its cells need, read in the
// order of its storage or, flipped, in the order the picture shows.
bool cut_short(Picture& picture, bool flipped) {
  const std::int64_t size = picture.size;
  const std::int64_t lines = std::abs(std::int64_t{to_int32(picture.info.height)});
  const std::int64_t stride = (picture.info.width + 3u) & ~3u;
  const Rows rows = cell_rows();
  std::int64_t first = rows.x0, last = rows.x - 1;
  if (flipped) last = lines - 1 - first;
  last = std::min(last, lines - 1);
  if (size < 0 || last < 0) return false;
  return size < picture.info.offset + last * stride + std::min<std::int64_t>(stride, screen_width);
}

// The compression field stands after the 30 bytes, in the headers that have
// one; the game's BMP holds 0 there, for none.
std::uint32_t compression(const Picture& picture) {
  const bool bmp = picture.head[0] == 'B' && picture.head[1] == 'M';
  return bmp && picture.info.b >= 40 && picture.got >= 34 ? le32(picture.head + 30) : 0;
}

void draw_cells(Picture& picture, ScreenReading& s) {
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    s.readings[i] =
        draw(c.rows.x0, c.rows.x, c.columns.y0, c.columns.y, picture, &s.digits[i], &s.doubtful[i]);
  }
}

void read_8bit(Picture& picture, const std::string& path, ScreenReading& s) {
  const std::int32_t height = to_int32(picture.info.height);  // negative when stored top down
  s.width = picture.info.width;
  s.height = std::abs(std::int64_t{height});
  s.bottom_up = height >= 0;
  const std::uint32_t compressed = compression(picture);
  if (compressed) {
    s.messages.push_back("zaq: " + path + " is " +
                         (compressed <= 2 ? "an RLE-compressed" : "a compressed") +
                         " BMP: save it uncompressed");
    s.found = damaged_or_other(s);
    return;
  }
  // A picture stored top down whose storage order shows nothing is read in
  // the order it shows, as a decoded picture is.
  const bool short_as_stored = cut_short(picture, false);
  const bool may_flip = height < 0 && !cut_short(picture, true);
  if (!short_as_stored) {
    draw_cells(picture, s);
    if (finish(picture, true, path, s, !may_flip)) return;
  }
  if (may_flip) {
    picture.flipped = s.height;
    s.bottom_up = true;
    draw_cells(picture, s);
    finish(picture, true, path, s);
    return;
  }
  s.messages.push_back("zaq: " + path + cut_short_words);
  s.found = damaged_or_other(s);
}

}  // namespace

ScreenReading read_screen(const Decoded& picture, const std::string& path) {
  ScreenReading s;
  s.width = picture.width;
  s.height = picture.height;
  finish(picture, false, path, s);
  return s;
}

namespace {

// ---- What reads each kind ----------------------------------------------------

void read_decoded(Picture& picture, const std::string& path, ScreenReading& s,
                  std::string (*decode)(Source&, const unsigned char*, std::size_t, Decoded&)) {
  Decoded decoded;
  const std::string problem = decode(picture.source(), picture.head, picture.got, decoded);
  if (problem.empty()) {
    s = read_screen(decoded, path);
    return;
  }
  s.messages.push_back("zaq: " + path + " " + problem);
  header_size(picture.head, picture.got, s.width, s.height);
  s.found = damaged_or_other(s);
}

void read_png(Picture& picture, const std::string& path, ScreenReading& s) {
  read_decoded(picture, path, s, decode_png);
}

void read_bmp(Picture& picture, const std::string& path, ScreenReading& s) {
  read_decoded(picture, path, s, decode_bmp);
}

// What reads a picture of each kind, or why none does and what the file is.
struct Kind {
  Format format;
  void (*read)(Picture&, const std::string&, ScreenReading&);
  const char* refusal;  // after the picture's name, where nothing reads it
  Found found;          // then
};

const Kind kinds[] = {
    {Format::empty, nullptr, " is empty", Found::other_file},
    {Format::png, read_png, nullptr, Found::screen},
    {Format::gif, nullptr, " is a GIF, which ZAQ does not read: save the screenshot as BMP or PNG",
     Found::gif},
    {Format::jpeg, nullptr,
     " is a JPEG, whose colours are not the game's: save the screenshot as BMP or PNG",
     Found::jpeg},
    {Format::bmp8, read_8bit, nullptr, Found::screen},
    {Format::short_bmp, nullptr, " is cut short: save the screenshot again", Found::damaged},
    {Format::bmp, read_bmp, nullptr, Found::screen},
    {Format::unknown, nullptr, " is not a BMP or PNG picture", Found::other_file},
};

// A file named as a picture is one, as far as its name tells: one that
// cannot be opened, or holds nothing, may still be a statistics screen.
bool named_as_picture(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot + 1);
  for (char& ch : extension) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  return extension == "bmp" || extension == "png";
}

ScreenReading read_picture(Picture& picture, const std::string& path) {
  ScreenReading s;
  if (picture.fault == Fault::cannot_open || picture.fault == Fault::cannot_read ||
      picture.fault == Fault::not_regular) {
    s.opened = picture.fault != Fault::cannot_open;
    s.messages.push_back(fault_message(picture, path));
    s.found = named_as_picture(path) ? Found::damaged : Found::other_file;
    return s;
  }
  const Format format = identify(picture.head, picture.got);
  for (const Kind& kind : kinds) {
    if (kind.format != format) continue;
    if (kind.read) {
      kind.read(picture, path, s);
    } else {
      s.messages.push_back("zaq: " + path + kind.refusal);
      s.found = kind.found;
      if (format == Format::empty && named_as_picture(path)) s.found = Found::damaged;
    }
  }
  return s;
}

}  // namespace

ScreenReading read_screen(const std::string& path, const std::string& name) {
  Picture picture(path);
  return read_picture(picture, name.empty() ? path : name);
}

ScreenReading read_screen(Source& source, const std::string& name) {
  Picture picture(source);
  return read_picture(picture, name);
}

bool unsure(const ScreenReading& s) {
  return s.read && cells_read(s) < cell_count;
}

std::vector<Range> bytes_to_read(const unsigned char* head, std::size_t got, std::int64_t size) {
  const std::vector<Range> whole{{0, size}};
  unsigned char fields[bmpinfo_size];
  if (got < Picture::head_size || identify(head, got) != Format::bmp8) return whole;
  std::copy(head, head + bmpinfo_size, fields);
  const bmpinfo info = parse_bmpinfo(fields);
  // One stored top down may be read in either order, and its lines flipped.
  if (to_int32(info.height) < 0) return whole;
  const bool compressed = head[0] == 'B' && head[1] == 'M' && info.b >= 40 && le32(head + 30);
  if (compressed) return {{0, std::min(std::int64_t{Picture::head_size}, size)}};
  const std::int64_t stride = (info.width + 3u) & ~3u;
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
