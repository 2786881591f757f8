// A season's games as one: the sum of their gathered totals; the ratio of
// the sum of their bought values to the sum of their sold values, and the
// sum of their balances, over the games with a market. The sums run in the
// extended format in the order the games are added, so that the same games
// give the same season in any order they are shown.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "season/game.h"

struct SeasonSum {
  int games = 0, with_market = 0;
  // An unsure game's results may be off, so it is left out, and counted; a
  // picture not read is no game.
  int left_out = 0;
  std::int64_t g = 0, Raznica = 0;
  Extended bought, sold;

  void add(const Game& game);
  void add(const Results& results);  // a game that is not unsure
  // Whether the season had a market, and its ratio then.
  bool market(Extended& ZAQ) const;
};
