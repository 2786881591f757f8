// What a season's folders held, as the season counts it and the writers
// say it.
#pragma once

#include <string>
#include <vector>

struct Tally {
  bool folders = false;  // whether any folder was named
  int screens = 0;       // the statistics screens read, named or found in a folder
  int passed = 0;        // the folders' files that are no statistics screen
  // About the folders, after their pictures: one that held no statistics
  // screen, for one.
  std::vector<std::string> messages;
};
