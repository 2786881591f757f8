// A season: pictures read one after the other, each valued, counted and
// summed as it comes. The console's run hands each game on and keeps none;
// the page's keeps them all, to value them again with other coefficients,
// show them again after a reload, and write them out whenever asked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "picture/screen.h"
#include "picture/source.h"
#include "season/game.h"
#include "season/sum.h"
#include "season/tally.h"
#include "valuation/valuation.h"

class Season {
 public:
  explicit Season(const Coefficients& k, bool keep_games = false);

  // Reads the picture at path, found in a folder or named, whose name is
  // `name` (see Game).
  Game read(const std::string& path, const std::string& name, bool in_folder);
  // The same from a source of the picture's bytes, called `name`.
  Game read(Source& source, const std::string& name, bool in_folder, bool pasted = false);
  // A file that could not be read at all, with why: a damaged picture.
  Game enter(const std::string& name, const std::string& message, bool in_folder);
  // A folder was read: the count lines are said.
  void folder_read();

  const Tally& tally() const { return tally_; }
  const SeasonSum& sum() const { return sum_; }
  // The games kept, in the order read, those passed over among them.
  const std::vector<Game>& games() const { return games_; }

  // The games kept, valued again, and summed again.
  void value_again(const Coefficients& k);
  void clear();

  // The games kept, as text to keep, and the season again from it; false,
  // leaving it empty, when the text is not one that saved() wrote.
  std::string saved() const;
  bool restore(const std::string& text);

 private:
  Game take(Game game);

  PictureReader reader_;
  Coefficients k_;
  bool keep_;
  Tally tally_;
  SeasonSum sum_;
  std::vector<Game> games_;
  // The first game kept with each name and readings, and with each
  // readings, by its path.
  std::map<std::string, std::string> by_name_, by_readings_;
  int folders_ = 0;
};
