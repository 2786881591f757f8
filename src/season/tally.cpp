// The count of a season's pictures.
#include "season/tally.h"

// Sorts pictures by verdict and tells the caller whether to show them; screens count wherever they
// came from, damaged ones only from a folder.
bool tally_game(Tally& tally, const Game& game) {
  const Verdict verdict = game.screen.verdict;
  switch (verdict) {
    case Verdict::screen:
      ++tally.screens;
      return true;
    case Verdict::damaged:
      if (game.in_folder) ++tally.damaged;
      return true;
    case Verdict::other_picture:
    case Verdict::jpeg:
    case Verdict::gif:
    case Verdict::other_file:
      break;
  }
  if (!game.in_folder) return true;
  // The verdict's number is the index, so passed needs a slot for each verdict.
  tally.passed[static_cast<int>(verdict)].push_back(game.name);
  return false;
}

int passed_count(const Tally& tally) {
  int n = 0;
  for (const std::vector<std::string>& names : tally.passed) n += static_cast<int>(names.size());
  return n + static_cast<int>(tally.not_files.size());
}
