// The season's sums.
#include "season/sum.h"

void SeasonSum::add(const Game& game) {
  if (!game.screen.read) return;
  if (unsure(game.screen))
    ++left_out;
  else
    add(game.results);
}

void SeasonSum::add(const Results& game) {
  ++games;
  g += game.g;
  if (!game.market) return;
  ++with_market;
  bought = bought + game.bought;
  sold = sold + game.sold;
  Raznica += game.Raznica;
}

bool SeasonSum::market(Extended& ZAQ) const {
  // Sold values of either sign may cancel out: then there is no ratio.
  if (with_market == 0 || sold == Extended(0)) return false;
  ZAQ = bought / sold;
  return true;
}
