// What a season's folders held, as the season counts it and the writers
// say it.
#pragma once

#include <string>
#include <vector>

#include "season/game.h"

struct Tally {
  bool folders = false;  // whether any folder was read
  int screens = 0;       // the statistics screens read, named or found in a folder
  int damaged = 0;       // the folders' statistics screens that could not be read
  // The names of the folders' files passed over, by their verdict (another
  // picture, a JPEG, a GIF or no picture), in the order found.
  std::vector<std::string> passed[verdict_count];
  // The folders' entries that are no files to read: FIFOs, devices, links
  // that lead nowhere.
  std::vector<std::string> not_files;
};

// Counts the game; true when it is to be shown: a statistics screen, a
// damaged one found in a folder, or any picture named.
bool tally_game(Tally& tally, const Game& game);

int passed_count(const Tally& tally);
