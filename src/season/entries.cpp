// A season's entries. A folder stands for its files, each known by its
// content later: a statistics screen is shown, and so is one that is
// damaged, which a player must hear of; the others (maps, battles, menus,
// notes) are passed over. A picture named on its own is shown whatever it
// is.
#include "season/entries.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/names.h"
#include "platform/program.h"
#include "platform/utf.h"

Entries::Entries(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (is_pattern(name)) {
      problems_.push_back("no file matches " + printable(name));
      continue;
    }
    if (path_kind(name) != PathKind::folder) {
      entries_.push_back({name, -1});
      continue;
    }
    std::vector<std::string> files, others;
    if (!list_files(name, files, &others)) {
      problems_.push_back("cannot read " + printable(name) + ": " + std::strerror(errno));
      continue;
    }
    const int folder = static_cast<int>(folders_.size());
    folders_.push_back({name, static_cast<int>(files.size()), 0});
    // A folder may hold a hundred thousand screens: each entry keeps its
    // name alone, and the list grows once for the folder.
    entries_.reserve(entries_.size() + files.size());
    for (std::string& file : files) entries_.push_back({std::move(file), folder});
    not_files_.insert(not_files_.end(), others.begin(), others.end());
  }
}

std::string Entries::path(const Entry& entry) const {
  if (entry.folder < 0) return entry.name;
  return path_in(folders_[static_cast<std::size_t>(entry.folder)].path, entry.name);
}

void Entries::screen_read(const Entry& entry) {
  if (entry.folder >= 0) ++folders_[static_cast<std::size_t>(entry.folder)].screens;
}

std::vector<std::string> Entries::empty_folders() const {
  std::vector<std::string> messages;
  for (const Folder& f : folders_) {
    if (f.screens) continue;
    messages.push_back(
        printable(f.path) + ": no statistics screen " +
        (f.files ? "among its " + std::to_string(f.files) + (f.files == 1 ? " file" : " files")
                 : "in it, nor any other file"));
  }
  return messages;
}
