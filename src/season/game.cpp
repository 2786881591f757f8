// A game, valued.
#include "season/game.h"

// Replaces the results whole, so valuing again with other coefficients leaves nothing stale.
void value_game(Game& game, const Coefficients& k) {
  game.results = game.screen.read ? value(readings_of(game.screen.readings), k) : Results{};
}
