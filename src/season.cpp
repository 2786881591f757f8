// A season's pictures. A folder, as Explorer passes one dropped on the
// program, stands for every file directly inside it, in Explorer's order,
// each known by its content: those that are no statistics screen (maps,
// battles, notes, damaged files) are passed over without a word, and
// counted. A picture named on its own is reported whatever it is.
#include "season.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/names.h"
#include "run.h"

namespace {

struct Folder {
  std::string path;
  int files = 0, screens = 0;
};

struct Entry {
  std::string path;
  Folder* folder;  // the folder it was found in; nullptr when named
};

// The pictures the names stand for, the folders' files in their place.
// False, with a message, for a folder that cannot be read.
bool expand(const std::vector<std::string>& names, std::vector<Folder>& folders,
            std::vector<Entry>& entries) {
  bool listed = true;
  folders.reserve(names.size());  // the entries point into it
  for (const std::string& name : names) {
    if (path_kind(name) != PathKind::folder) {
      entries.push_back({name, nullptr});
      continue;
    }
    std::vector<std::string> files;
    if (!list_files(name, files)) {
      warn("zaq: cannot read " + name + ": " + std::strerror(errno));
      listed = false;
      continue;
    }
    folders.push_back({name, static_cast<int>(files.size()), 0});
    for (const std::string& file : files) entries.push_back({path_in(name, file), &folders.back()});
  }
  return listed;
}

// Each folder without a statistics screen is said so; false when there is one.
bool every_folder_had_a_screen(const std::vector<Folder>& folders) {
  bool all = true;
  for (const Folder& f : folders) {
    if (f.screens) continue;
    warn("zaq: " + f.path + ": no statistics screen " +
         (f.files ? "among its " + std::to_string(f.files) + (f.files == 1 ? " file" : " files")
                  : "in it, nor any other file"));
    all = false;
  }
  return all;
}

std::string count_line(int read, int passed) {
  return std::to_string(read) + (read == 1 ? " statistics screen" : " statistics screens") +
         " read, " + std::to_string(passed) +
         (passed == 1 ? " other file passed over" : " other files passed over") + "\n\n";
}

struct Season {
  std::vector<Folder> folders;  // what each folder held
  bool listed = true;           // whether every folder could be read
  int passed = 0;               // the folders' files that are no statistics screen
};

// Reads and values the pictures the names stand for, and hands each one
// named, and each statistics screen in a folder, to show(path, report).
template <typename Show>
Season read_season(const std::vector<std::string>& names, const Coefficients& k, Show show) {
  Season season;
  std::vector<Entry> entries;
  season.listed = expand(names, season.folders, entries);
  for (const Entry& p : entries) {
    PictureReport report = report_picture(p.path, k);
    if (p.folder && !report.screen.read) {
      ++season.passed;
      continue;
    }
    if (p.folder) ++p.folder->screens;
    show(p.path, report);
  }
  return season;
}

}  // namespace

bool report_pictures(const std::vector<std::string>& names, const Coefficients& k) {
  bool succeeded = true;
  std::vector<GameLine> games;
  const Season season = read_season(names, k, [&](const std::string& path, PictureReport& report) {
    succeeded = say_picture(path, report, true) && succeeded;
    if (report.screen.read)
      games.push_back(game_line(path, report.g, report.market, report.ZAQ, report.Raznica));
  });
  if (games.size() >= 2) say(summary_table(games) + "\n");
  if (!season.folders.empty()) say(count_line(static_cast<int>(games.size()), season.passed));
  return every_folder_had_a_screen(season.folders) && season.listed && succeeded;
}

bool write_csv(const std::vector<std::string>& names, const Coefficients& k) {
  say(csv_header());
  bool succeeded = true;
  const Season season = read_season(names, k, [&](const std::string& path, PictureReport& report) {
    for (const std::string& m : report.screen.messages) warn(m);
    say(csv_line(path, report));
    succeeded = report.screen.read && succeeded;
  });
  return every_folder_had_a_screen(season.folders) && season.listed && succeeded;
}
