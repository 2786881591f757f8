// Reading the statistics screen. The game's own 8-bit BMP is read as it is
// stored, in palette index 0x33; a PNG or a true-colour BMP is decoded
// first. Where the game's ink finds no digit in some cell, or there is no
// palette at all, the ink is the one colour in which every cell shows a
// number: the game writes one, 0 at least, in each.
#include "picture/screen.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "picture/bmp8.h"
#include "picture/decoder.h"

const Cell cells[cell_count] = {
    {670, 681, 532, 602, "gathered wood"},  {670, 681, 612, 682, "gathered gold"},
    {670, 681, 692, 762, "gathered stone"}, {670, 681, 772, 842, "gathered food"},
    {670, 681, 852, 922, "gathered iron"},  {670, 681, 932, 1002, "gathered coal"},
    {514, 525, 532, 602, "bought wood"},    {514, 525, 612, 682, "bought gold"},
    {514, 525, 692, 762, "bought stone"},   {514, 525, 772, 842, "bought food"},
    {514, 525, 852, 922, "bought iron"},    {514, 525, 932, 1002, "bought coal"},
    {488, 499, 532, 602, "sold wood"},      {488, 499, 612, 682, "sold gold"},
    {488, 499, 692, 762, "sold stone"},     {488, 499, 772, 842, "sold food"},
    {488, 499, 852, 922, "sold iron"},      {488, 499, 932, 1002, "sold coal"},
};

namespace {

constexpr std::int64_t screen_width = 1002, screen_height = 681;  // what the cells cover

// True, with a warning, when the picture is smaller than the area the cells
// cover: cells beyond its edge are read in lines that are not theirs.
bool warn_if_small(ScreenReading& s, const std::string& path) {
  if (s.width >= screen_width && s.height >= screen_height) return false;
  s.messages.push_back("zaq: " + path + " is " + std::to_string(s.width) + "x" +
                       std::to_string(s.height) + " pixels, smaller than the " +
                       std::to_string(screen_width) + "x" + std::to_string(screen_height) +
                       " statistics screen; its numbers may be misread");
  return true;
}

// A cell without a digit means the picture shows something else there. Its
// reading, 0, may still be right.
void warn_if_no_digits(ScreenReading& s, const std::string& path) {
  std::string empty;
  int count = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i]) continue;
    empty += (count++ ? ", " : "") + std::string(cells[i].what);
  }
  if (count == 0) return;
  const std::string cells_of = " the " + std::to_string(cell_count) + " cells";
  const std::string where = count == cell_count
                                ? "any of" + cells_of
                                : std::to_string(count) + " of" + cells_of + " (" + empty + ")";
  s.messages.push_back("zaq: " + path + ": no digit in " + where +
                       "; is it the statistics screen, saved at 1024x768?");
}

// ---- Finding the ink ---------------------------------------------------------

struct Sampled {
  CellColours at;
};
using Screen = std::vector<Sampled>;  // the cells, in the table's order

// The pixels of every cell, of an 8-bit picture or a decoded one.
template <typename AnyPicture>
Screen sample_cells(AnyPicture& picture) {
  Screen screen(cell_count);
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    sample(picture, c.x0, c.x, c.y0, c.y, screen[static_cast<std::size_t>(i)].at);
  }
  return screen;
}

// Reads every cell in `ink`: false, as soon as one shows no digit.
bool read_in(const Screen& screen, Colour ink, Reading (&readings)[cell_count],
             int (&digits)[cell_count]) {
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    readings[i] =
        recognize(screen[static_cast<std::size_t>(i)].at, sub32(c.y, c.y0), ink, &digits[i]);
    if (digits[i] == 0) return false;
  }
  return true;
}

// The colours that every cell holds: the ink must be one of them.
std::vector<Colour> common_colours(const Screen& screen) {
  std::vector<Colour> common;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    std::vector<Colour> here(&screen[i].at[0][0], &screen[i].at[0][0] + glyph_rows * grid_size);
    std::sort(here.begin(), here.end());
    here.erase(std::unique(here.begin(), here.end()), here.end());
    here.erase(std::remove(here.begin(), here.end(), no_colour), here.end());
    if (i == 0) {
      common = here;
    } else {
      std::vector<Colour> both;
      std::set_intersection(common.begin(), common.end(), here.begin(), here.end(),
                            std::back_inserter(both));
      common.swap(both);
    }
  }
  return common;
}

struct Inks {
  std::vector<Colour> found;  // in each of them every cell shows a number
  bool agree = true;          // and they all show the same numbers
  Reading readings[cell_count] = {};
  int digits[cell_count] = {};
};

Inks find_inks(const Screen& screen, Colour tried) {
  Inks inks;
  for (const Colour colour : common_colours(screen)) {
    if (colour == tried) continue;
    Reading readings[cell_count];
    int digits[cell_count];
    if (!read_in(screen, colour, readings, digits)) continue;
    if (inks.found.empty()) {
      std::copy(std::begin(readings), std::end(readings), inks.readings);
      std::copy(std::begin(digits), std::end(digits), inks.digits);
    } else if (!std::equal(std::begin(readings), std::end(readings), inks.readings)) {
      inks.agree = false;
    }
    inks.found.push_back(colour);
  }
  return inks;
}

std::string colour_name(Colour c, bool palette) {
  char text[32];
  std::snprintf(text, sizeof text, palette ? "palette index 0x%02x" : "#%06x",
                static_cast<unsigned>(c));
  return text;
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
  return "zaq: " + path + " is ambiguous: every cell shows a number in " +
         std::to_string(inks.found.size()) + " colours (" + list +
         "), and they read differently; is it the statistics screen?";
}

// Takes the readings in the one ink found, or says why there is none to
// take. False when the picture is ambiguous.
bool take(const Inks& inks, bool palette, const std::string& path, ScreenReading& s) {
  if (inks.found.empty()) return true;
  if (!inks.agree) {
    s.messages.push_back(ambiguous(inks, palette, path));
    return false;
  }
  std::copy(std::begin(inks.readings), std::end(inks.readings), s.readings);
  std::copy(std::begin(inks.digits), std::end(inks.digits), s.digits);
  if (palette) {
    char game[8];
    std::snprintf(game, sizeof game, "0x%02x", ink);
    s.messages.push_back("zaq: " + path + ": the digits are in " +
                         colour_name(inks.found.front(), true) + ", not the game's " + game +
                         ", and were read in it");
  }
  return true;
}

// ---- Pictures of each kind -----------------------------------------------------

void read_8bit(Picture& picture, const std::string& path, ScreenReading& s) {
  const std::int32_t height = to_int32(picture.info.height);  // negative when stored top down
  s.width = picture.info.width;
  s.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
  s.bottom_up = height >= 0;
  const bool small = warn_if_small(s, path);
  bool everywhere = true;
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    s.readings[i] = draw(c.x0, c.x, c.y0, c.y, picture, &s.digits[i]);
    everywhere = everywhere && s.digits[i] > 0;
  }
  if (!everywhere && !take(find_inks(sample_cells(picture), ink), true, path, s)) return;
  if (!small) warn_if_no_digits(s, path);
  s.read = true;
}

}  // namespace

ScreenReading read_screen(const Decoded& picture, const std::string& path) {
  ScreenReading s;
  s.width = picture.width;
  s.height = picture.height;
  const bool small = warn_if_small(s, path);
  if (!take(find_inks(sample_cells(picture), no_colour), false, path, s)) return s;
  if (!small) warn_if_no_digits(s, path);
  s.read = true;
  return s;
}

ScreenReading read_screen(const std::string& path) {
  ScreenReading s;
  Picture picture(path);
  if (picture.fault == Fault::cannot_open || picture.fault == Fault::cannot_read ||
      picture.fault == Fault::not_regular) {
    s.opened = picture.fault != Fault::cannot_open;
    s.messages.push_back(fault_message(picture, path));
    return s;
  }
  const std::string zaq = "zaq: " + path;
  const Format format = identify(picture.head, picture.got);
  switch (format) {
    case Format::bmp8:
      read_8bit(picture, path, s);
      break;
    case Format::short_bmp:
      s.messages.push_back(fault_message(picture, path));
      break;
    case Format::png:
    case Format::bmp: {
      Decoded decoded;
      const std::string problem =
          decode(picture.descriptor(), format, picture.head, picture.got, decoded);
      if (!problem.empty())
        s.messages.push_back(zaq + " " + problem);
      else
        s = read_screen(decoded, path);
      break;
    }
    case Format::jpeg:
      s.messages.push_back(zaq +
                           " is a JPEG, whose colours are not the game's: save the screenshot as "
                           "BMP or PNG");
      break;
    case Format::gif:
      s.messages.push_back(zaq +
                           " is a GIF, which ZAQ does not read: save the screenshot as "
                           "BMP or PNG");
      break;
    case Format::unknown:
      s.messages.push_back(zaq + " is not a BMP or PNG picture");
      break;
  }
  return s;
}
