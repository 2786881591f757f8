// A game, valued.
#include "season/game.h"

#include "season/copies.h"

// Values a game that was read, leaving default results otherwise, and ranks it by sureness and
// name.
void value_game(Game& game, const Coefficients& k) {
  game.results = game.screen.read ? value(readings_of(game.screen.readings), k) : Results{};
}

int count_rank(const Game& game) {
  // An unsure game named as a copy ranks 0, a sure one sure_rank.
  return (unsure(game.screen) ? 0 : sure_rank) + (names_a_copy(game.name) ? 0 : 1);
}

bool may_give_way(const Game& game) {
  // A picture not read gives false, however low its rank.
  return game.screen.read && count_rank(game) < best_rank;
}
