// The run itself: config.txt, then the pictures named on the command line,
// or the dialogue that asks for one, each read, valued and shown by the
// writer the command line chose.
#include "run.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "picture/kind.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/program.h"
#include "platform/utf.h"
#include "season/entries.h"
#include "season/season.h"
#include "valuation/config.h"
#include "writers/csv.h"
#include "writers/report.h"
#include "writers/texts.h"
#include "writers/xlsx.h"

namespace {

// How to run the program, which a wrong command line is answered with too;
// and in the help after it what an unsure game is, and where the manual is.
const std::string usage =
    "usage: zaq [PICTURE...]\n"
    "       zaq --summary PICTURE...\n"
    "       zaq --csv PICTURE...\n"
    "       zaq --xlsx FILE PICTURE...\n"
    "Reads the statistics screen of a game with a market from each PICTURE, a\n"
    "BMP or PNG screenshot, and reports the gathered total, the market exchange\n"
    "ratio and the market balance in food units, and the numbers read; two\n"
    "games or more end with a summary. A PICTURE that is a folder stands for\n"
    "the statistics screens in it, the other files passed over. Without a\n"
    "PICTURE it asks for the screenshot's name, to which the prefix in\n"
    "config.txt and .bmp are added. config.txt is looked for in the working\n"
    "folder, then beside the program.\n"
    "\n"
    "  -s, --summary     write the summary alone, without each picture's lines\n"
    "  --csv             write a line of comma-separated values for each PICTURE\n"
    "  --xlsx FILE       write the same as a workbook to FILE, for any spreadsheet\n"
#ifdef _WIN32
    "  -h, --help, /?    show this help\n"
#else
    "  -h, --help        show this help\n"
#endif
    "  --version         show the version\n"
    "  --                take what follows as pictures, even names with a leading -\n";

const std::string help_text =
    usage +
    "\n"
    "Unsure games: a number shown with ? after it, as 565?, is doubted, as\n"
    "something over the screenshot (the mouse pointer, another window) may have\n"
    "changed it; a ? alone is a cell where no number was found. A game with\n"
    "either is unsure: its results are shown and the season leaves them out.\n"
    "Check the number against the screen, or save the screenshot again with the\n"
    "pointer and windows off the numbers: ZAQ counts the picture read surely in\n"
    "the unsure one's place. Every warning goes to standard error after zaq:.\n"
    "\n"
    "The manual is README.txt, beside the program in the folder it came in\n"
    "(MANUAL.txt in ZAQ's sources).\n";

// "/?" asks a Windows program for its help; elsewhere it is a path.
bool windows_help(const std::string& arg) {
#ifdef _WIN32
  return arg == "/?";
#else
  (void)arg;
  return false;
#endif
}

// A workbook's name ends in .xlsx, in capitals or not, after a name of its own.
bool workbook_name(const std::string& name) {
  return name.size() > std::string(".xlsx").size() && has_extension(name, "xlsx");
}

struct Command {
  enum { run, help, version, wrong } what = run;
  bool csv = false, summary = false;
  std::string xlsx;  // the workbook's file, for --xlsx
  std::vector<std::string> pictures;
  std::string problem;  // what is wrong
};

// The problem with the workbook's name given after --xlsx; empty when there
// is none.
std::string workbook_problem(const std::string& name) {
  // Most likely the workbook's name was forgotten, and this is the first
  // picture: it must never be written over.
  if (!workbook_name(name))
    return printable(name) +
           " is not the name of a workbook: after --xlsx comes the file to write, ending in "
           ".xlsx, as in zaq --xlsx season.xlsx PICTURE...";
  // It would stand for files there already, one of which it would replace.
  if (is_pattern(name))
    return printable(name) +
           " is a wildcard: after --xlsx comes the one file to write, as in zaq --xlsx "
           "season.xlsx PICTURE...";
  return {};
}

// The problem with the outputs chosen: more than one, or one with nothing
// to write; empty when there is none.
std::string outputs_problem(const Command& command) {
  const char* const chosen[] = {command.summary ? "--summary" : nullptr,
                                command.csv ? "--csv" : nullptr,
                                command.xlsx.empty() ? nullptr : "--xlsx"};
  std::vector<std::string> outputs;
  for (const char* option : chosen)
    if (option) outputs.push_back(option);
  if (outputs.size() >= 2) return outputs[0] + " and " + outputs[1] + " write one or the other";
  if (!outputs.empty() && command.pictures.empty())
    return outputs[0] + " needs at least one picture";
  return {};
}

Command wrong_command(std::string problem) {
  Command command;
  command.what = Command::wrong;
  command.problem = std::move(problem);
  return command;
}

Command read_command(const std::vector<std::string>& args) {
  Command command;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "-h" || arg == "--help" || windows_help(arg))) {
      command.what = Command::help;
      return command;
    } else if (options && arg == "--version") {
      command.what = Command::version;
      return command;
    } else if (options && arg == "--csv") {
      command.csv = true;
    } else if (options && (arg == "-s" || arg == "--summary")) {
      command.summary = true;
    } else if (options && arg == "--xlsx") {
      if (++i == args.size() || args[i].empty())
        return wrong_command("--xlsx needs the name of the workbook to write");
      command.xlsx = args[i];
      const std::string problem = workbook_problem(command.xlsx);
      if (!problem.empty()) return wrong_command(problem);
    } else if (options && !arg.empty() && arg[0] == '-') {
      return wrong_command("unknown option " + printable(arg));
    } else {
      // What a wildcard matched is a picture, whatever its name.
      for (std::string& name : matching_files(arg)) command.pictures.push_back(std::move(name));
    }
  }
  const std::string problem = outputs_problem(command);
  return problem.empty() ? command : wrong_command(problem);
}

// The file a name typed at the prompt names, after the prefix: with ".bmp",
// as the game saves it. Where there is no such file, Explorer may have hidden
// an extension: the name as typed, as in "sample.bmp", or with another
// picture's extension, as "shot" for shot.png. Empty when there is none of them.
std::string existing_path(const std::string& base) {
  const std::string game = base + "." + picture_extensions[0];
  if (path_kind(game) != PathKind::none) return game;
  if (path_kind(base) == PathKind::file) return base;
  for (const char* extension : picture_extensions) {
    const std::string path = base + "." + extension;
    if (path != game && path_kind(path) == PathKind::file) return path;
  }
  return {};
}

// The path of a name typed, when it names a file: after the prefix, or,
// for a full path, as it is.
std::string file_named(const std::string& prefix, const std::string& name) {
  const std::string after_prefix = existing_path(prefix + name);
  if (!after_prefix.empty() || !is_full_path(name)) return after_prefix;
  return existing_path(name);
}

// The picture the typed line names. Its first word is read as it always
// was; where that names no file, the line may name one as a player types
// it: in quotes as Explorer copies a path, as a Linux terminal pastes a
// file dropped on it, dragged into the window as a full path, or with
// spaces, as the game and Windows name files.
const char* const blanks = " \t\n\v\f\r";

std::string first_word(const std::string& line) {
  return line.substr(0, line.find_first_of(blanks));
}

std::string typed_picture(const std::string& prefix, const std::string& line, bool cut) {
  const std::string word = first_word(line);
  const std::string first = existing_path(prefix + word);
  const std::size_t end = line.find_last_not_of(blanks);
  const std::string whole = line.substr(0, end == std::string::npos ? 0 : end + 1);
  const bool more_words = whole.size() > word.size();
  if (!first.empty()) return first;
  std::vector<std::string> names;
  if (whole.size() >= 2 && whole.front() == '"' && whole.back() == '"')
    names.push_back(whole.substr(1, whole.size() - 2));
  std::string pasted;
  if (!cut && shell_word(whole, pasted)) names.push_back(pasted);
  if (more_words && !cut) names.push_back(whole);
  names.push_back(word);
  for (const std::string& name : names) {
    const std::string path = file_named(prefix, name);
    if (!path.empty()) return path;
  }
  return prefix + word + ".bmp";  // named in the message as the game's file
}

// The dialogue without pictures on the command line: the name typed at the
// prompt, completed by the prefix and ".bmp".
bool ask_and_report(const std::string& prefix, const Coefficients& k) {
  say("Enter name of bmp-file " + printable(prefix));
  std::string line;  // typed, from its first word on
  bool cut = false;
  if (!read_line(line, longest_name, &cut)) {
    warn("zaq: the typed name is longer than " + std::to_string(longest_name) + " bytes");
    return false;
  }
  // The path ends at a NUL for the file system too. The game's own name,
  // the prefix, the first word and ".bmp", is opened as it is; only where
  // nothing is there by that name are the others looked for.
  const std::string typed = line.substr(0, line.find('\0'));
  const std::string word = first_word(typed);
  const std::string own = prefix + word + "." + picture_extensions[0];
  const bool more_words = typed.find_first_not_of(blanks, word.size()) != std::string::npos;
  Season season(k);
  Game game = season.read(own, own, false);
  if (game.screen.missing) {
    const std::string name = typed_picture(prefix, typed, cut);
    if (name != own) game = Season(k).read(name, name, false);
  }
  std::vector<std::string>& messages = game.screen.messages;
  if (more_words && !game.screen.opened && !messages.empty())
    messages.back() += "; only the first word of the line is used";
  const std::unique_ptr<Writer> writer = console_writer(Blocks::without_readings);
  writer->game(game);
  flush_messages();
  return game.screen.read;
}

// The pictures the names stand for, each handed to the writer. False when a
// picture named could not be read, a folder could not be read or held no
// statistics screen, or the output could not be written.
bool write_season(const std::vector<std::string>& names, const Coefficients& k, Writer& writer) {
  Entries entries(names);
  for (const std::string& m : entries.problems()) warn(shown_message(m));
  writer.begin();
  Season season(k);
  if (entries.any_folder()) season.folder_read();
  for (const std::string& name : entries.not_files()) season.pass_over(name);
  bool succeeded = true;
  for (const Entry& e : entries.list()) {
    const Game game = season.read(entries.path(e), e.name, e.folder >= 0);
    if (!game.shown) continue;
    if (game.screen.read) entries.screen_read(e);
    writer.game(game);
    flush_messages();  // a write a picture, of all its messages
    succeeded = game.screen.read && succeeded;
  }
  const bool written = writer.end(season);
  for (const std::string& m : entries.empty_folders()) warn(shown_message(m));
  return entries.sound() && succeeded && written;
}

}  // namespace

int run(const std::vector<std::string>& args) {
  const Command command = read_command(args);
  if (command.what == Command::help) {
    say(help_text);
    return 0;
  }
  if (command.what == Command::version) {
    say("zaq " ZAQ_VERSION "\n");
    return 0;
  }
  if (command.what == Command::wrong) {
    warn("zaq: " + command.problem);
    warn(usage.substr(0, usage.size() - 1));  // warn ends the line
    return 2;
  }

  // Only a workbook of ZAQ's own is ever written over.
  const WorkbookFile workbook = command.xlsx.empty() ? WorkbookFile{} : find_workbook(command.xlsx);
  if (!workbook.refusal.empty()) {
    warn(workbook.refusal);
    return 1;
  }
  // No dialogue and no key wait, for scripts and long seasons.
  const bool table = command.csv || command.summary || !command.xlsx.empty();
  if (!table) say("--ZAQ--\nStart of program\nparsing config...\n");
  const Config config = load_config();
  for (const std::string& w : config.warnings) warn(shown_message(w));

  bool succeeded = !config.prefix_too_long;
  if (table) {
    const std::unique_ptr<Writer> writer = command.summary ? console_writer(Blocks::none)
                                           : command.csv
                                               ? csv_writer(standard_output(), standard_error())
                                               : workbook_writer(workbook);
    return succeeded && write_season(command.pictures, config.k, *writer) ? 0 : 1;
  }
  if (succeeded && command.pictures.empty())
    succeeded = ask_and_report(name_from_bytes(config.name), config.k);
  else if (succeeded)
    succeeded = write_season(command.pictures, config.k, *console_writer(Blocks::with_readings));

  // Set in from the left, as far as a narrow terminal allows.
  const std::string thanks = "Thank you for using ZAQ.", luck = "Good luck in your next game!";
  const int columns = terminal_columns();
  const std::size_t room = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  const std::string margin(
      room == 0 ? 29 : std::min<std::size_t>(29, room > luck.size() ? room - luck.size() : 0), ' ');
  say(margin + thanks + "\n" + margin + luck + "\n\n\n");
  say("Press Enter for exit");
  wait_key();
  return succeeded ? 0 : 1;
}
