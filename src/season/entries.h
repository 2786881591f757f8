// The pictures that the names given stand for: a name on its own, or a
// folder's files, every one directly inside it, in Explorer's order, as
// Explorer passes a folder dropped on the program.
#pragma once

#include <string>
#include <vector>

struct Entry {
  std::string name;  // the name in its folder, or the path as given
  int folder;        // in the folders listed, or -1 when named
};

class Entries {
 public:
  // Lists the folders among the names.
  explicit Entries(const std::vector<std::string>& names);

  const std::vector<Entry>& list() const { return entries_; }
  // Where the entry is: its folder's path and its name, or the name given.
  std::string path(const Entry& entry) const;
  // The folders' entries that are neither files nor folders, by their names
  // in their folders: FIFOs, devices, links that lead nowhere.
  const std::vector<std::string>& not_files() const { return not_files_; }
  bool any_folder() const { return !folders_.empty(); }

  // Messages about the folders that could not be listed, and the patterns
  // that matched nothing, to say before the pictures, each after "zaq: ".
  const std::vector<std::string>& problems() const { return problems_; }

  // The entry was read as a statistics screen.
  void screen_read(const Entry& entry);

  // After the pictures: a message for each folder that held no statistics
  // screen.
  std::vector<std::string> empty_folders() const;

  // Whether every folder could be listed and held a statistics screen.
  bool sound() const { return problems_.empty() && empty_folders().empty(); }

 private:
  struct Folder {
    std::string path;
    int files = 0, screens = 0;
  };
  std::vector<Folder> folders_;
  std::vector<Entry> entries_;
  std::vector<std::string> not_files_;
  std::vector<std::string> problems_;
};
