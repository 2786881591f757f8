// A season's games as one: the sum of their gathered totals; the ratio of
// the sum of their bought values to the sum of their sold values, and the
// sum of their balances, over the games with a market. The sums run in the
// extended format in the order the games are added, so that the same games
// give the same season in any order they are shown.
#pragma once

#include <cstdint>
#include <string>

#include "extended/extended.h"
#include "season/game.h"

struct SeasonSum {
  int games = 0, with_market = 0;
  // An unsure game's results may be off, so it is left out, and counted; a
  // picture not read is no game.
  int left_out = 0;
  std::int64_t g = 0, Raznica = 0;
  Extended bought, sold;
  // What a spreadsheet's totals row holds: each cell's readings summed over
  // the games counted, and of their own ratios the sum, for the mean, the
  // best and the worst, with the game of each (the first of as good).
  std::int64_t readings[cell_count] = {};
  Extended ratios;
  struct Ratio {
    Extended ZAQ;
    int seq = -1;
    std::string name;
  } best, worst;

  void add(const Game& game);
  void add(const Results& results);  // a game that is not unsure
  // Whether the season had a market, and its ratio then.
  bool market(Extended& ZAQ) const;
  // The mean of the games' own ratios, where any had a market.
  bool mean(Extended& ZAQ) const;
  // The game at `seq` is counted as `name` now, a picture of the same numbers.
  void counted_as(int seq, int now, const std::string& name);
};
