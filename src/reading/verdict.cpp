// The verdict on a picture's cells. A picture in which too few cells are
// read is not the statistics screen, and gives no results; one that is read
// gets a warning for each kind of doubt, before its results.
#include "reading/verdict.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "picture/look_maker.h"
#include "reading/evidence.h"
#include "reading/ink.h"

namespace {

// What the cells cover.
const std::int64_t screen_width = cell_columns().y, screen_height = cell_rows().x;
constexpr std::int64_t game_width = 1024, game_height = 768;  // the game's screen
// A picture of the screen's size with this many cells read, but not enough,
// is a statistics screen partly read: damaged, not another picture.
constexpr int partly_read = cell_count / 3;

std::string size_text(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Cells beyond the picture's edge are read in lines that are not theirs.
bool is_small(const ScreenReading& s) {
  return s.width < screen_width || s.height < screen_height;
}

std::string small_warning(const ScreenReading& s, const std::string& path) {
  return path + " is " + size_text(s.width, s.height) + " pixels, smaller than the " +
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
  return path + ": no digit in " + std::to_string(count) + " of the " + std::to_string(cell_count) +
         " cells (" + empty + "); check " + (count == 1 ? empty : "those numbers") +
         " against the game";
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
  return path + ": no number in any of the " + std::to_string(cell_count) + " cells" + advice(s);
}

std::string not_a_screen(const ScreenReading& s, const std::string& path, int read) {
  return path +
         " shows no numbers of the game's statistics screen: a number of the game's font in "
         "only " +
         std::to_string(read) + " of the " + std::to_string(cell_count) + " cells" + advice(s);
}

// A statistics screen with a third of its cells read or more, but not
// enough: the rest are covered, painted out, or cut off.
std::string partly(const ScreenReading& s, const std::string& path, int read) {
  const bool game_size = s.width == game_width && s.height == game_height;
  return path + ": the statistics screen, partly read: a number of the game's font in only " +
         std::to_string(read) + " of the " + std::to_string(cell_count) + " cells" +
         (game_size ? "; something covers the others or paints them out: save the screenshot "
                      "again with nothing over the numbers"
                    : advice(s));
}

// Digits in some cells, every one with ink beside it that they do not
// explain: no number the game's font shows.
std::string no_sound_number(const ScreenReading& s, const std::string& path, int doubted) {
  const bool game_size = s.width == game_width && s.height == game_height;
  return path + " shows no numbers of the game's statistics screen: the digits in " +
         (doubted == cell_count
              ? "all " + std::to_string(cell_count)
              : std::to_string(doubted) + " of the " + std::to_string(cell_count)) +
         " cells have ink beside them that no digit of the game's font explains" +
         (game_size ? "; if it is the statistics screen, keep the mouse pointer and other "
                      "windows off the numbers and save it again"
                    : advice(s));
}

// Numbers in most cells, but too many of them with something beside them.
std::string doubted_numbers(const std::string& path, int doubted) {
  return path +
         ": something beside the digits that is no digit of the game's font makes the numbers "
         "of " +
         (doubted == cell_count
              ? "all " + std::to_string(cell_count)
              : std::to_string(doubted) + " of the " + std::to_string(cell_count)) +
         " cells doubtful: keep the mouse pointer and other windows off the numbers, and save "
         "the screenshot again";
}

// The doubted cells, each with its reading and why. Its reading may still
// be right.
std::string doubtful_warning(const ScreenReading& s, const std::string& path) {
  std::string list;
  int count = 0;
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i] == 0 || !s.doubtful[i]) continue;
    list += (count++ ? "; " : "") + std::string(cells[i].what) + ": " +
            std::to_string(s.readings[i]) + "?, " + doubt_words(s.why[i]);
  }
  if (count == 0) return {};
  return path + ": doubtful " + (count == 1 ? "number" : "numbers") + " in " +
         std::to_string(count) + " of the " + std::to_string(cell_count) + " cells (" + list +
         "); check " + (count == 1 ? "that number" : "those numbers") + " against the picture";
}

int cells_with_digits(const ScreenReading& s) {
  return static_cast<int>(
      std::count_if(std::begin(s.digits), std::end(s.digits), [](int d) { return d > 0; }));
}

// Whether the picture is as large as the statistics screen: one that is,
// and shows some of its numbers or cannot be read, is a damaged screen.
bool screen_sized(const ScreenReading& s) {
  return s.width >= screen_width && s.height >= screen_height;
}

}  // namespace

Verdict damaged_or_other(const ScreenReading& s) {
  return screen_sized(s) ? Verdict::damaged : Verdict::other_picture;
}

namespace {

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
  return path + " is ambiguous: " + where + " a number in " + std::to_string(inks.found.size()) +
         " colours (" + list +
         "), and they read differently: use the statistics screen as the game saved it";
}

// The colour the cells are read in: the game's ink (no_colour for a decoded
// picture, which has none), or the colour whose digits read more cells,
// their readings then taken; none where none reads enough. Where colours
// read the cells differently, the weighing says so and reads nothing.
Colour find_ink(const std::function<const CellPixels&()>& pixels, bool palette,
                const std::string& path, ScreenReading& s, Weighing& w) {
  const int in_game_ink = cells_read(s);
  w.best = in_game_ink;
  Colour read_in = palette ? game_ink : no_colour;
  if (in_game_ink == cell_count) return read_in;
  const Inks inks =
      find_inks(pixels(), palette ? game_ink : no_colour, std::max(screen_cells, in_game_ink + 1));
  if (!inks.agree) {
    w.ambiguity = ambiguous(inks, palette, path);
    return no_colour;
  }
  // Another colour may read a cell or two by chance, as a photograph's do.
  if (inks.best >= partly_read) w.best = std::max(w.best, inks.best);
  if (inks.found.empty()) return read_in;
  static_cast<CellReadings&>(s) = inks.read;
  if (palette) {
    char game[8];
    std::snprintf(game, sizeof game, "0x%02x", game_ink);
    w.found_in = path + ": the digits are in " + colour_name(inks.found.front(), true) +
                 ", not the game's " + game + ", and were read in it";
  }
  return inks.found.front();
}

// Too few cells read: what the picture is, and why it is not read.
void refuse_unread(const Weighing& w, const std::string& path, int doubted, ScreenReading& s) {
  if (w.read_by_columns >= screen_cells) {
    // The screen's numbers are there, and too many have something beside
    // them that their shapes do not explain.
    s.messages.push_back(doubted_numbers(path, doubted));
    s.verdict = damaged_or_other(s);
  } else if (w.best >= partly_read) {
    s.verdict = damaged_or_other(s);
    s.messages.push_back(s.verdict == Verdict::damaged ? partly(s, path, w.best)
                                                       : not_a_screen(s, path, w.best));
  } else {
    s.messages.push_back(w.best > 0 ? not_a_screen(s, path, w.best)
                         : doubted  ? no_sound_number(s, path, doubted)
                                    : no_number(s, path));
    s.verdict = Verdict::other_picture;
  }
}

}  // namespace

Weighing weigh(const std::function<CellPixels()>& sample, bool palette, const std::string& path,
               ScreenReading& s, const CellLooks* looks, KeptFont* kept) {
  CellPixels sampled;
  const auto pixels = [&]() -> const CellPixels& {
    if (sampled.empty()) sampled = sample();
    return sampled;
  };
  Weighing w;
  const Colour read_in = find_ink(pixels, palette, path, s, w);
  w.read_by_columns = cells_read(s);
  if (!w.ambiguity.empty() || read_in == no_colour) return w;
  // A cell the columns doubt has ink no glyph can reach.
  for (int i = 0; i < cell_count; ++i)
    if (s.doubtful[i] && s.why[i] == Doubt::none) s.why[i] = Doubt::ink;
  if (looks && read_in == game_ink) {
    weigh_evidence(*looks, read_in, s, pixels, kept);
    return w;
  }
  CellLooks seen(cell_count);
  for (int i = 0; i < cell_count; ++i) {
    if (s.digits[i] == 0) continue;
    const int width = std::clamp(cells[i].columns.y - cells[i].columns.y0, 0, grid_size);
    look_at(pixels()[static_cast<std::size_t>(i)].at, width, read_in,
            seen[static_cast<std::size_t>(i)]);
  }
  weigh_evidence(seen, read_in, s, pixels, kept);
  return w;
}

bool settled(const Weighing& w, const ScreenReading& s) {
  return !w.ambiguity.empty() || cells_read(s) >= screen_cells;
}

void conclude(const Weighing& w, const std::string& path, ScreenReading& s) {
  if (!w.ambiguity.empty()) {
    if (is_small(s)) s.messages.push_back(small_warning(s, path));
    s.messages.push_back(w.ambiguity);
    s.verdict = damaged_or_other(s);
    return;
  }
  const int read = cells_read(s), doubted = cells_with_digits(s) - read;
  if (read < screen_cells) {
    refuse_unread(w, path, doubted, s);
    return;
  }
  const bool small = is_small(s);
  if (small) s.messages.push_back(small_warning(s, path));
  if (!w.found_in.empty()) s.messages.push_back(w.found_in);
  if (!small && cells_with_digits(s) < cell_count) s.messages.push_back(no_digit_warning(s, path));
  const std::string doubt = doubtful_warning(s, path);
  if (!doubt.empty()) s.messages.push_back(doubt);
  s.read = true;
  s.verdict = Verdict::screen;
}

void finish(const std::function<CellPixels()>& pixels, bool palette, const std::string& path,
            ScreenReading& s, const CellLooks* looks, KeptFont* kept) {
  conclude(weigh(pixels, palette, path, s, looks, kept), path, s);
}
