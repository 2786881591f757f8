// What a season's folders held, as the season counts it and the writers
// say it.
#pragma once

#include <string>
#include <vector>

// Why a folder's file was passed over: a picture that is no statistics
// screen, a JPEG or a GIF, which ZAQ does not read, or no picture at all.
enum class Passed { other_picture, jpeg, gif, other_file };
constexpr int passed_kinds = 4;

struct Tally {
  bool folders = false;  // whether any folder was named
  int screens = 0;       // the statistics screens read, named or found in a folder
  int damaged = 0;       // the folders' statistics screens that could not be read
  // The names of the folders' files passed over, by why, in the order found.
  std::vector<std::string> passed[passed_kinds];
  // About the folders, after their pictures: one that held no statistics
  // screen, for one.
  std::vector<std::string> messages;
};

inline int passed_count(const Tally& t) {
  int n = 0;
  for (const std::vector<std::string>& names : t.passed) n += static_cast<int>(names.size());
  return n;
}
