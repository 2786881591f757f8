// The page's entries into ZAQ. The pieces of a picture's file go in, with
// the text of a config.txt, and what the console would print for that
// picture comes out, as JSON, with its readings, which the page keeps
// instead of the bytes; later the same readings are valued again with other
// coefficients. The page also asks here for what the program knows: where
// the cells lie, which bytes of a file reading it takes, the limits, the
// count line and how a coefficient or a config.txt reads.
#include <cstdint>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE  // built natively too, to be timed beside the page's
#endif

#include "config.h"
#include "csv.h"
#include "json.h"
#include "picture/decoder.h"
#include "picture/source.h"
#include "platform/names.h"
#include "platform/utf.h"
#include "report.h"
#include "season.h"
#include "xlsx.h"

namespace {

// A larger file is refused before it is read: the decoder holds no more.
constexpr std::int64_t largest_file = decoding_limit;

const char* answer(std::string text) {
  static std::string out;  // lasts until the next call
  out = std::move(text);
  return out.c_str();
}

// A picture as zaq_read gave it: whether it was read, its 18 readings,
// their digits and whether each is doubtful, one after the other at
// `cells`, and its messages, one a line; valued with `config`.
Valued valued(const int* cells, int read, const char* messages, const char* config) {
  ScreenReading s;
  s.read = read != 0;
  s.found = s.read ? Found::screen : Found::other_file;
  for (int i = 0; i < cell_count; ++i) {
    s.readings[i] = cells[i];
    s.digits[i] = cells[cell_count + i];
    s.doubtful[i] = cells[2 * cell_count + i] != 0;
  }
  const std::string lines = messages;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    s.messages.push_back(lines.substr(at, end - at));
    at = end + 1;
  }
  return value_screen(s, parse_config(config).k);
}

// The page's season as the module values it: its pictures in the order they
// were read, whatever order its table shows.
std::vector<std::pair<std::string, Valued>>& page_games() {
  static std::vector<std::pair<std::string, Valued>> games;
  return games;
}

// The page's season, as the console's: each picture counted as it is read.
Tally& page_tally() {
  static Tally tally;
  return tally;
}

// The last workbook made, which lasts until the next.
std::string& workbook_bytes() {
  static std::string bytes;
  return bytes;
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zaq_layout() {
  return answer(layout_json(largest_file));
}

// The parts of a file of `size` bytes that reading it takes, from its first
// `got` bytes at `head`.
EMSCRIPTEN_KEEPALIVE const char* zaq_ranges(const unsigned char* head, int got, double size) {
  return answer(ranges_json(bytes_to_read(head, got > 0 ? static_cast<std::size_t>(got) : 0,
                                          static_cast<std::int64_t>(size))));
}

// Reads the picture `name`, a file of `size` bytes of which the page holds
// `count` pieces, each three numbers at `pieces`: its place in the file, its
// address and its length. The coefficients are those of `config`.
EMSCRIPTEN_KEEPALIVE const char* zaq_read(const char* name, double size, const double* pieces,
                                          int count, const char* config) {
  std::vector<Piece> held;
  for (int i = 0; i < count; ++i) {
    const double* p = pieces + 3 * i;
    held.push_back({static_cast<std::int64_t>(p[0]),
                    reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(p[1])),
                    static_cast<std::size_t>(p[2])});
  }
  MemorySource source(static_cast<std::int64_t>(size), held);
  return answer(
      picture_json(name, value_screen(read_screen(source, name), parse_config(config).k)));
}

// Values again what zaq_read gave for the picture `name`.
EMSCRIPTEN_KEEPALIVE const char* zaq_value(const char* name, const int* cells, int read,
                                           const char* messages, const char* config) {
  return answer(results_json(name, valued(cells, read, messages, config)));
}

// The season's pictures, told again in the order they were read whenever
// they change.
EMSCRIPTEN_KEEPALIVE void zaq_games_clear() {
  page_games().clear();
}

EMSCRIPTEN_KEEPALIVE void zaq_games_add(const char* name, const int* cells, int read,
                                        const char* messages, const char* config) {
  page_games().emplace_back(name, valued(cells, read, messages, config));
}

// The season's line, as the console's summary ends: the games read that are
// not unsure, summed in the order they were read.
EMSCRIPTEN_KEEPALIVE const char* zaq_season() {
  SeasonSum season;
  for (const auto& [name, picture] : page_games()) season.add(picture);
  return answer(season_json(season));
}

// zaq.xlsx: the bytes that zaq --xlsx writes for the season's pictures,
// which last until the next call; their size from zaq_workbook_size.
EMSCRIPTEN_KEEPALIVE const char* zaq_workbook() {
  // No page holds the 4 GiB that a workbook cannot pass.
  if (!xlsx_workbook(page_games(), workbook_bytes())) workbook_bytes().clear();
  return workbook_bytes().data();
}

EMSCRIPTEN_KEEPALIVE int zaq_workbook_size() {
  return static_cast<int>(workbook_bytes().size());
}

// Why a file of `size` bytes is not read; empty when it is.
EMSCRIPTEN_KEEPALIVE const char* zaq_refusal(const char* name, double size) {
  if (size <= static_cast<double>(largest_file)) return answer("");
  const auto mib = [](double bytes) {
    return std::to_string(static_cast<std::int64_t>((bytes + 1048575) / 1048576));
  };
  return answer(std::string("zaq: ") + name + " is " + mib(size) +
                " MiB, more than the page reads (" + mib(static_cast<double>(largest_file)) +
                " MiB)");
}

// What to write instead of a typed coefficient; empty when config.txt
// would take it.
EMSCRIPTEN_KEEPALIVE const char* zaq_coefficient(const char* text) {
  return answer(coefficient_problem(text));
}

// The warnings about a config.txt that the player dropped on the page, and
// the coefficients as the console reads them.
EMSCRIPTEN_KEEPALIVE const char* zaq_config(const char* text) {
  return answer(config_json(parse_config(text)));
}

// Whether the name a comes before b as Explorer lists them.
EMSCRIPTEN_KEEPALIVE int zaq_before(const char* a, const char* b) {
  return before_in_explorer(a, b) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zaq_csv_header() {
  return answer(csv_header());
}

EMSCRIPTEN_KEEPALIVE void zaq_tally_clear() {
  page_tally() = Tally{};
}

// A folder is read: its count line is shown, even when it holds nothing.
EMSCRIPTEN_KEEPALIVE void zaq_tally_folder() {
  page_tally().folders = true;
}

// Counts the picture `name`, found to be `found` by zaq_read, named or in a
// folder; 1 when it gets a card.
EMSCRIPTEN_KEEPALIVE int zaq_tally(const char* name, int found, int in_folder) {
  return tally_picture(page_tally(), name, static_cast<Found>(found), in_folder != 0) ? 1 : 0;
}

// The lines under the summary, when folders were read.
EMSCRIPTEN_KEEPALIVE const char* zaq_count_lines() {
  return answer(count_json(page_tally()));
}
}
