// The run itself: config.txt, then the pictures named on the command line,
// or the dialogue that asks for one, each read, valued and reported; or a
// line of comma-separated values for each picture.
#include "run.h"

#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/program.h"
#include "season.h"

namespace {

std::string name;   // the prefix from config.txt; then the picture's path
std::string name2;  // the base name the user typed
Coefficients k;     // ks, ki, kg

Reading wood_g, gold_g, stone_g, eat_g, iron_g, coal_g;  // gathered
Reading wood_k, gold_k, stone_k, eat_k, iron_k, coal_k;  // bought at the market
Reading wood_p, gold_p, stone_p, eat_p, iron_p, coal_p;  // sold to the market

std::int32_t g;
Extended ZAQ;
std::int32_t Raznica;

// Where each cell's reading is kept, in the order of the cell table.
Reading* const stored_in[cell_count] = {
    &wood_g, &gold_g, &stone_g, &eat_g, &iron_g, &coal_g,  //
    &wood_k, &gold_k, &stone_k, &eat_k, &iron_k, &coal_k,  //
    &wood_p, &gold_p, &stone_p, &eat_p, &iron_p, &coal_p,
};

}  // namespace

// Reads the picture and values it. One that cannot be read is said so, and
// no result is made from it: -1 and -2 are also numbers a cell can show.
PictureReport value_screen(const ScreenReading& screen, const Coefficients& coefficients) {
  PictureReport report;
  report.screen = screen;
  if (!report.screen.read) return report;
  for (int i = 0; i < cell_count; ++i) *stored_in[i] = report.screen.readings[i];
  g = gathered_total({eat_g, wood_g, stone_g, iron_g, coal_g, gold_g}, coefficients);
  const Row bought{eat_k, wood_k, stone_k, iron_k, coal_k, gold_k};
  const Row sold{eat_p, wood_p, stone_p, iron_p, coal_p, gold_p};
  report.market = value_market(bought, sold, coefficients, ZAQ, Raznica);
  report.g = g;
  report.lines = gathered_lines(g);
  if (report.market) {
    report.ZAQ = ZAQ;
    report.Raznica = Raznica;
    report.lines += market_lines(ZAQ, Raznica);
  } else {
    report.lines += no_market_line();
  }
  return report;
}

PictureReport report_picture(const std::string& path, const Coefficients& coefficients) {
  return value_screen(read_screen(path), coefficients);
}

// ---- Comma-separated values ----------------------------------------------

std::string csv_header() {
  std::string line = "picture";
  for (const Cell& c : cells) line += std::string(",") + c.what;
  return line + ",gathered total,ZAQ,market balance,message\n";
}

std::string csv_line(const std::string& path, const PictureReport& report) {
  std::string line = csv_text(path);
  const ScreenReading& s = report.screen;
  for (int i = 0; i < cell_count; ++i) line += "," + (s.read ? std::to_string(s.readings[i]) : "");
  line += "," + (s.read ? std::to_string(report.g) : "");
  const bool market = s.read && report.market;
  line += "," + (market ? ratio_text(report.ZAQ * Extended(100)) : "");
  line += "," + (market ? std::to_string(report.Raznica) : "");
  std::string message;
  for (const std::string& m : s.messages) {
    message += (message.empty() ? "" : "; ") + (m.compare(0, 5, "zaq: ") == 0 ? m.substr(5) : m);
  }
  return line + "," + csv_text(message) + "\n";
}

namespace {

const std::string usage =
    "usage: zaq [PICTURE...]\n"
    "       zaq --csv PICTURE...\n"
    "Reads the statistics screen of a game with a market from each PICTURE, a\n"
    "BMP or PNG screenshot, and reports the gathered total, the market exchange\n"
    "ratio and the market balance in food units, and the numbers read; two\n"
    "games or more end with a summary. A PICTURE that is a folder stands for\n"
    "the statistics screens in it, the other files passed over. Without a\n"
    "PICTURE it asks for the screenshot's name, to which the prefix in\n"
    "config.txt and .bmp are added. config.txt is looked for in the working\n"
    "folder, then beside the program.\n"
    "\n"
    "  --csv        write a line of comma-separated values for each PICTURE\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           take the arguments after it as pictures, even with a leading -\n";

struct Command {
  enum { run, help, version, wrong } what = run;
  bool csv = false;
  std::vector<std::string> pictures;
  std::string problem;  // what is wrong
};

Command read_command(const std::vector<std::string>& args) {
  Command command;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "-h" || arg == "--help")) {
      command.what = Command::help;
      return command;
    } else if (options && arg == "--version") {
      command.what = Command::version;
      return command;
    } else if (options && arg == "--csv") {
      command.csv = true;
    } else if (options && !arg.empty() && arg[0] == '-') {
      command.what = Command::wrong;
      command.problem = "unknown option " + arg;
      return command;
    } else {
      command.pictures.push_back(arg);
    }
  }
  if (command.csv && command.pictures.empty()) {
    command.what = Command::wrong;
    command.problem = "--csv needs at least one picture";
  }
  return command;
}

}  // namespace

bool say_picture(const std::string& path, PictureReport& report, bool show_readings,
                 bool more_words) {
  say("parsing " + path + "...\n\n");
  std::vector<std::string>& messages = report.screen.messages;
  if (more_words && !report.screen.opened && !messages.empty())
    messages.back() += "; only the first word of the line is used";
  for (const std::string& m : messages) warn(m);
  if (!report.screen.read) return false;
  say(report.lines);
  if (show_readings) say(readings_table(report.screen.readings, report.screen.digits) + "\n");
  return true;
}

namespace {

// The path of the name typed at the prompt, after the prefix: with ".bmp",
// as the game saves it. Where there is no such file, Explorer may have hidden
// an extension: the name as typed, as in "sample.bmp", or with ".png", as
// "shot" for shot.png.
std::string typed_path(const std::string& base) {
  const std::string bmp = base + ".bmp";
  if (path_kind(bmp) != PathKind::none) return bmp;
  if (path_kind(base) == PathKind::file) return base;
  if (path_kind(base + ".png") == PathKind::file) return base + ".png";
  return bmp;
}

// The dialogue without pictures on the command line: the name typed at the
// prompt, completed by the prefix and ".bmp".
bool ask_and_report(const std::string& prefix) {
  name = prefix;
  say("Enter name of bmp-file " + name);
  bool more_words = false;
  if (!read_word(name2, longest_name, &more_words)) {
    warn("zaq: the typed name is longer than " + std::to_string(longest_name) + " bytes");
    return false;
  }
  name += name2.substr(0, name2.find('\0'));  // the path ends there for the file system too
  name = typed_path(name);
  PictureReport report = report_picture(name, k);
  return say_picture(name, report, false, more_words);
}

}  // namespace

int run(const std::vector<std::string>& args) {
  const Command command = read_command(args);
  if (command.what == Command::help) {
    say(usage);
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

  if (!command.csv) say("--ZAQ--\nStart of program\nparsing config...\n");
  const Config config = load_config();
  for (const std::string& w : config.warnings) warn(w);
  k = config.k;

  bool succeeded = !config.prefix_too_long;
  if (command.csv) return succeeded && write_csv(command.pictures, k) ? 0 : 1;
  if (succeeded && command.pictures.empty())
    succeeded = ask_and_report(name_from_bytes(config.name));
  else if (succeeded)
    succeeded = report_pictures(command.pictures, k);

  const std::string margin(29, ' ');
  say(margin + "Thank you for using ZAQ.\n" + margin + "Good luck in your next game!\n\n\n");
  say("Press Enter for exit");
  wait_key();
  return succeeded ? 0 : 1;
}
