// A season's pictures. A folder, as Explorer passes one dropped on the
// program, stands for every file directly inside it, in Explorer's order,
// each known by its content: a statistics screen is shown, and so is one
// that is damaged, which a player must hear of; the others (maps, battles,
// menus, notes) are passed over, and counted by why. A picture named on its
// own is shown whatever it is.
#include "season.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/names.h"
#include "platform/program.h"
#include "platform/utf.h"

Season::Season(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (unmatched_pattern(name)) {
      problems_.push_back("zaq: no file matches " + printable(name));
      sound_ = false;
      continue;
    }
    if (path_kind(name) != PathKind::folder) {
      entries_.push_back({name, name, -1});
      continue;
    }
    std::vector<std::string> files;
    if (!list_files(name, files)) {
      problems_.push_back("zaq: cannot read " + printable(name) + ": " + std::strerror(errno));
      sound_ = false;
      continue;
    }
    const int folder = static_cast<int>(folders_.size());
    folders_.push_back({name, static_cast<int>(files.size()), 0});
    for (const std::string& file : files) entries_.push_back({path_in(name, file), file, folder});
  }
}

bool tally_picture(Tally& tally, const std::string& name, Found found, bool in_folder) {
  switch (found) {
    case Found::screen:
      ++tally.screens;
      return true;
    case Found::damaged:
      if (in_folder) ++tally.damaged;
      return true;
    case Found::other_picture:
    case Found::jpeg:
    case Found::gif:
    case Found::other_file:
      break;
  }
  if (!in_folder) return true;
  const Passed why = found == Found::other_picture ? Passed::other_picture
                     : found == Found::jpeg        ? Passed::jpeg
                     : found == Found::gif         ? Passed::gif
                                                   : Passed::other_file;
  tally.passed[static_cast<int>(why)].push_back(name);
  return false;
}

Tally Season::read(const Coefficients& k, const Show& show) {
  Tally tally;
  tally.folders = !folders_.empty();
  for (const Entry& e : entries_) {
    const Valued picture = value_screen(read_screen(e.path, printable(e.path)), k);
    if (!tally_picture(tally, e.name, picture.screen.found, e.folder >= 0)) continue;
    if (e.folder >= 0 && picture.screen.read)
      ++folders_[static_cast<std::size_t>(e.folder)].screens;
    show(e.path, picture);
  }
  for (const Folder& f : folders_) {
    if (f.screens) continue;
    tally.messages.push_back(
        "zaq: " + printable(f.path) + ": no statistics screen " +
        (f.files ? "among its " + std::to_string(f.files) + (f.files == 1 ? " file" : " files")
                 : "in it, nor any other file"));
    sound_ = false;
  }
  return tally;
}
