// The page's entries into ZAQ. The module keeps the page's season, the same
// season the console reads: the pieces of each picture's file go in once,
// and its card, the summary and its season line, the count lines, zaq.csv
// and zaq.xlsx come out of it, valued again when a coefficient changes. The
// page also asks here for what the program knows: where the cells lie,
// which bytes of a file reading it takes, the limits, and how a coefficient
// or a config.txt reads.
#include <cstdint>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE  // built natively too, to be timed beside the page's
#endif

#include "bmp8/bmp8.h"
#include "decoders/decoder.h"
#include "picture/source.h"
#include "platform/names.h"
#include "season/season.h"
#include "valuation/config.h"
#include "writers/csv.h"
#include "writers/json.h"
#include "writers/output.h"
#include "writers/xlsx.h"

namespace {

// A larger file is refused before it is read: the decoder holds no more.
constexpr std::int64_t largest_file = decoding_limit;

const char* answer(std::string text) {
  static std::string out;  // lasts until the next call
  out = std::move(text);
  return out.c_str();
}

// The page's season, which keeps its games.
Season& season() {
  static Season page(Coefficients{}, true);
  return page;
}

// The season's games shown, in the order read, to the writer.
void write(Writer& writer) {
  writer.begin();
  for (const Game& game : season().games())
    if (game.shown) writer.game(game);
  writer.end(season());
}

// What the page shows of the season: the games given, or all, each as its
// card, with the season's line and count lines.
const char* shown(const std::vector<Game>& games) {
  TextOutput out;
  const std::unique_ptr<Writer> json = json_writer(out);
  json->begin();
  for (const Game& game : games)
    if (game.shown) json->game(game);
  json->end(season());
  return answer(out.text());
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

// Reads into the season the picture `name`, a file of `size` bytes of which
// the page holds `count` pieces, each three numbers at `pieces`: its place
// in the file, its address and its length; found in a folder or not. Its
// card, when it gets one, and the season.
EMSCRIPTEN_KEEPALIVE const char* zaq_read(const char* name, double size, const double* pieces,
                                          int count, int in_folder) {
  std::vector<Piece> held;
  for (int i = 0; i < count; ++i) {
    const double* p = pieces + 3 * i;
    held.push_back({static_cast<std::int64_t>(p[0]),
                    reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(p[1])),
                    static_cast<std::size_t>(p[2])});
  }
  MemorySource source(static_cast<std::int64_t>(size), held);
  return shown({season().read(source, name, in_folder != 0)});
}

// A file the page could not read, with why, entered as the console would.
EMSCRIPTEN_KEEPALIVE const char* zaq_enter(const char* name, const char* message, int in_folder) {
  return shown({season().enter(name, message, in_folder != 0)});
}

// A folder is read: its count line is shown, even when it holds nothing.
EMSCRIPTEN_KEEPALIVE void zaq_folder() {
  season().folder_read();
}

// Every game valued again with the coefficients of `config`: all the cards.
EMSCRIPTEN_KEEPALIVE const char* zaq_value(const char* config) {
  season().value_again(parse_config(config).k);
  return shown(season().games());
}

// The cards as they stand, valued with the coefficients last given: the
// page keeps none of their numbers, and asks again for what it shows.
EMSCRIPTEN_KEEPALIVE const char* zaq_cards() {
  return shown(season().games());
}

// The card at `index` in the order read, alone; none past the last.
EMSCRIPTEN_KEEPALIVE const char* zaq_card(int index) {
  for (const Game& game : season().games()) {
    if (game.shown && index-- == 0) return shown({game});
  }
  return shown({});
}

EMSCRIPTEN_KEEPALIVE void zaq_clear() {
  season().clear();
}

// The season as text the page keeps in the browser's storage, and the
// season again from it; 0 when the text is not one zaq_saved gave.
EMSCRIPTEN_KEEPALIVE const char* zaq_saved() {
  return answer(season().saved());
}

EMSCRIPTEN_KEEPALIVE int zaq_restore(const char* text) {
  return season().restore(text) ? 1 : 0;
}

// zaq.csv: the bytes that zaq --csv writes for the season's pictures.
EMSCRIPTEN_KEEPALIVE const char* zaq_csv() {
  TextOutput out;
  const std::unique_ptr<Writer> csv = csv_writer(out, nowhere());
  write(*csv);
  return answer(out.text());
}

// zaq.xlsx: the bytes that zaq --xlsx writes for the season's pictures,
// which last until the next call; their size from zaq_workbook_size. No page
// holds the 4 GiB that a workbook cannot pass.
EMSCRIPTEN_KEEPALIVE const char* zaq_workbook() {
  TextOutput out;
  const std::unique_ptr<Writer> xlsx = workbook_writer(out);
  write(*xlsx);
  workbook_bytes() = out.text();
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
  return answer(std::string(name) + " is " + mib(size) + " MiB, more than the page reads (" +
                mib(static_cast<double>(largest_file)) + " MiB)");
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
}
