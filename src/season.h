// A season's pictures: the names given, a folder standing for the files in
// it. The season reads and values them, and counts what it passes over; it
// writes nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tally.h"
#include "valuation.h"

// Counts a picture read, named or found in a folder (`name` is its name
// there); true when it is to be shown: a statistics screen, a damaged one
// found in a folder, or any picture named.
bool tally_picture(Tally& tally, const std::string& name, Found found, bool in_folder);

class Season {
 public:
  // Lists the folders among the names.
  explicit Season(const std::vector<std::string>& names);

  // Messages about the folders that could not be listed, to say before
  // their pictures.
  const std::vector<std::string>& problems() const { return problems_; }

  // Reads and values each picture in turn, and hands each one named, and
  // each statistics screen found in a folder, to show(path, picture).
  using Show = std::function<void(const std::string& path, const Valued& picture)>;
  Tally read(const Coefficients& k, const Show& show);

  // Whether every folder could be listed and held a statistics screen.
  bool folders_sound() const { return sound_; }

 private:
  struct Folder {
    std::string path;
    int files = 0, screens = 0;
  };
  struct Entry {
    std::string path, name;  // the name in its folder
    int folder;              // in folders_, or -1 when named
  };
  std::vector<Folder> folders_;
  std::vector<Entry> entries_;
  std::vector<std::string> problems_;
  bool sound_ = true;
};
