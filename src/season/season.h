// A season: pictures read one after the other, each valued, counted and
// summed as it comes. Of the pictures of one game, the season counts the
// one read surely, then the one whose name marks no copy, then the first:
// a later picture may be counted in an earlier one's place. The console's
// run hands each game on and keeps none; the page's keeps them all, to
// value them again with other coefficients, show them again after a
// reload, and write them out whenever asked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "picture/source.h"
#include "season/game.h"
#include "season/sum.h"
#include "season/tally.h"
#include "valuation/valuation.h"

class PictureReader;

class Season {
 public:
  explicit Season(const Coefficients& k, bool keep_games = false);
  ~Season();
  Season(const Season&) = delete;
  Season& operator=(const Season&) = delete;

  // Reads the picture at path, found in a folder or named, whose name is
  // `name` (see Game).
  Game read(const std::string& path, const std::string& name, bool in_folder);
  // The same from a source of the picture's bytes, called `name`.
  Game read(Source& source, const std::string& name, bool in_folder);
  // A file that could not be read at all, with why ("cannot read x.bmp: ..."): a
  // damaged picture.
  Game enter(const std::string& name, const std::string& message, bool in_folder);
  // A folder was read: the count lines are said.
  void folder_read();
  // A folder's entry that is no file to read, passed over.
  void pass_over(const std::string& name);

  const Coefficients& coefficients() const { return k_; }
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

  std::unique_ptr<PictureReader> reader_;
  Coefficients k_;
  bool keep_;
  Tally tally_;
  SeasonSum sum_;
  std::vector<Game> games_;
  // The game counted for each set of readings: its name, in names_, its
  // place, and how sure it is.
  struct Counted {
    std::uint32_t name_at, name_size;
    int seq;
    int rank;
  };
  std::string counted_name(const Counted& c) const { return names_.substr(c.name_at, c.name_size); }
  std::unordered_map<std::uint64_t, Counted> counted_;
  std::string names_;
  int taken_ = 0;  // pictures taken
  int folders_ = 0;
};
