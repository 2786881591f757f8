// The workbook's memory: a season of `count` games, each of its own numbers,
// written by --xlsx's writer to a file, and the largest resident size of the
// process before and after. The games are made here, not read from
// pictures, as 50,000 screenshots would take 40 GB.
//   workbook <file.xlsx> <count>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "season/season.h"
#include "valuation/config.h"
#include "writers/xlsx.h"

namespace {

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: workbook <file.xlsx> <count>\n");
    return 2;
  }
  const long count = std::atol(argv[2]);
  const Coefficients k = parse_config("./ 1.3 2.5 4").k;
  Season season(k);
  const long before = peak_kib();
  const std::unique_ptr<Writer> writer = workbook_writer(find_workbook(argv[1]));
  writer->begin();
  for (long n = 0; n < count; ++n) {
    Game game;
    game.path = game.name = "shots/game" + std::to_string(n + 1) + ".bmp";
    game.screen.read = true;
    for (int i = 0; i < cell_count; ++i) {
      game.screen.readings[i] = static_cast<Reading>((n * 7919 + i * 104729) % 2000000);
      game.screen.digits[i] = 7;
    }
    value_game(game, k);
    writer->game(game);
  }
  if (!writer->end(season)) return 1;
  std::printf("%ld games: largest resident size %ld KiB before the writer, %ld KiB after\n", count,
              before, peak_kib());
  return 0;
}
