// The season's sums.
#include "season/sum.h"

// Folds each game into running totals: an unread one is ignored, an unsure one only raises the
// left-out count, and the rest reach the ratio sum, best and worst only with a market.
void SeasonSum::add(const Game& game) {
  if (!game.screen.read) return;
  if (unsure(game.screen)) {
    ++left_out;
    return;
  }
  add(game.results);
  for (int i = 0; i < cell_count; ++i) readings[i] += game.screen.readings[i];
  if (!game.results.market) return;
  const Extended ZAQ = game.results.ZAQ;
  ratios = ratios + ZAQ;
  // A seq of -1 means no ratio yet; the strict comparisons leave a tie with the game added
  // earlier.
  if (best.seq < 0 || ZAQ > best.ZAQ) best = {ZAQ, game.seq, game.name};
  if (worst.seq < 0 || ZAQ < worst.ZAQ) worst = {ZAQ, game.seq, game.name};
}

bool SeasonSum::mean(Extended& ZAQ) const {
  if (with_market == 0) return false;
  ZAQ = ratios / Extended(with_market);
  return true;
}

void SeasonSum::counted_as(int seq, int now, const std::string& name) {
  // One game can hold both places, so both are checked.
  for (Ratio* r : {&best, &worst})
    if (r->seq == seq) r->seq = now, r->name = name;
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
