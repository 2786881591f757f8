// A season's pictures. A folder, as Explorer passes one dropped on the
// program, stands for every file directly inside it, in Explorer's order,
// each known by its content: those that are no statistics screen (maps,
// battles, notes, damaged files) are passed over, and counted. A picture
// named on its own is shown whatever it is.
#include "season.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/names.h"

Season::Season(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (path_kind(name) != PathKind::folder) {
      entries_.push_back({name, -1});
      continue;
    }
    std::vector<std::string> files;
    if (!list_files(name, files)) {
      problems_.push_back("zaq: cannot read " + name + ": " + std::strerror(errno));
      sound_ = false;
      continue;
    }
    const int folder = static_cast<int>(folders_.size());
    folders_.push_back({name, static_cast<int>(files.size()), 0});
    for (const std::string& file : files) entries_.push_back({path_in(name, file), folder});
  }
}

Tally Season::read(const Coefficients& k, const Show& show) {
  Tally tally;
  tally.folders = !folders_.empty();
  for (const Entry& e : entries_) {
    const Valued picture = value_screen(read_screen(e.path), k);
    if (e.folder >= 0 && !picture.screen.read) {
      ++tally.passed;
      continue;
    }
    if (e.folder >= 0) ++folders_[static_cast<std::size_t>(e.folder)].screens;
    if (picture.screen.read) ++tally.screens;
    show(e.path, picture);
  }
  for (const Folder& f : folders_) {
    if (f.screens) continue;
    tally.messages.push_back(
        "zaq: " + f.path + ": no statistics screen " +
        (f.files ? "among its " + std::to_string(f.files) + (f.files == 1 ? " file" : " files")
                 : "in it, nor any other file"));
    sound_ = false;
  }
  return tally;
}
