// zaq: reads the eighteen numbers of a saved statistics screen and reports the
// gathered total and the market in food units.
#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "console.h"
#include "reader.h"
#include "report.h"
#include "system.h"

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

struct Cell {
  std::int32_t x0, x, y0, y;  // storage rows [x0, x), pixel columns [y0, y)
  Reading* into;
  const char* what;  // its row and resource, for messages
};

// The statistics screen: storage rows count up from the bottom of the picture,
// and the columns run wood, gold, stone, food, iron, coal from the left.
const Cell cells[] = {
    {670, 681, 532, 602, &wood_g, "gathered wood"},
    {670, 681, 612, 682, &gold_g, "gathered gold"},
    {670, 681, 692, 762, &stone_g, "gathered stone"},
    {670, 681, 772, 842, &eat_g, "gathered food"},
    {670, 681, 852, 922, &iron_g, "gathered iron"},
    {670, 681, 932, 1002, &coal_g, "gathered coal"},
    {514, 525, 532, 602, &wood_k, "bought wood"},
    {514, 525, 612, 682, &gold_k, "bought gold"},
    {514, 525, 692, 762, &stone_k, "bought stone"},
    {514, 525, 772, 842, &eat_k, "bought food"},
    {514, 525, 852, 922, &iron_k, "bought iron"},
    {514, 525, 932, 1002, &coal_k, "bought coal"},
    {488, 499, 532, 602, &wood_p, "sold wood"},
    {488, 499, 612, 682, &gold_p, "sold gold"},
    {488, 499, 692, 762, &stone_p, "sold stone"},
    {488, 499, 772, 842, &eat_p, "sold food"},
    {488, 499, 852, 922, &iron_p, "sold iron"},
    {488, 499, 932, 1002, &coal_p, "sold coal"},
};
constexpr int gathered_cells = 6;
constexpr int all_cells = sizeof cells / sizeof cells[0];

constexpr std::int64_t screen_width = 1002, screen_height = 681;  // what the cells cover

// True, with a warning, when the picture is smaller than the area the cells
// cover: cells beyond its edge are read in lines that are not theirs.
bool warn_if_small(const bmpinfo& info) {
  const std::int64_t height = to_int32(info.height);  // negative when stored top down
  const std::int64_t rows = height < 0 ? -height : height;
  if (info.width >= screen_width && rows >= screen_height) return false;
  warn("zaq: " + name + " is " + std::to_string(info.width) + "x" + std::to_string(rows) +
       " pixels, smaller than the " + std::to_string(screen_width) + "x" +
       std::to_string(screen_height) + " statistics screen; its numbers may be misread");
  return true;
}

// The game writes a number, 0 at least, in every cell of the statistics
// screen, so a cell without a digit means the picture shows something else
// there. Its readings, 0, may still be right.
void warn_if_no_digits(const int (&digits)[all_cells]) {
  std::string empty;
  int count = 0;
  for (int i = 0; i < all_cells; ++i) {
    if (digits[i]) continue;
    empty += (count++ ? ", " : "") + std::string(cells[i].what);
  }
  if (count == 0) return;
  const std::string cells_of = " the " + std::to_string(all_cells) + " cells";
  const std::string where = count == all_cells
                                ? "any of" + cells_of
                                : std::to_string(count) + " of" + cells_of + " (" + empty + ")";
  warn("zaq: " + name + ": no digit in " + where +
       "; is it the statistics screen, saved at 1024x768?");
}

void read_cells(int first, int last, Picture& picture, int (&digits)[all_cells]) {
  for (int i = first; i < last; ++i) {
    const Cell& c = cells[i];
    *c.into = draw(c.x0, c.x, c.y0, c.y, picture, &digits[i]);
  }
}

// Reads and reports the picture at name. One that cannot be read is said so,
// and no result is made from it: -1 and -2 are also numbers a cell can show.
bool report_picture() {
  Picture picture(name);
  if (picture.fault != Fault::none) {
    warn(fault_message(picture, name));
    return false;
  }
  const bool small = warn_if_small(picture.info);
  int digits[all_cells];
  read_cells(0, gathered_cells, picture, digits);
  g = gathered_total({eat_g, wood_g, stone_g, iron_g, coal_g, gold_g}, k);
  say(gathered_lines(g));
  read_cells(gathered_cells, all_cells, picture, digits);
  const Row bought{eat_k, wood_k, stone_k, iron_k, coal_k, gold_k};
  const Row sold{eat_p, wood_p, stone_p, iron_p, coal_p, gold_p};
  say(value_market(bought, sold, k, ZAQ, Raznica) ? market_lines(ZAQ, Raznica) : no_market_line());
  // A picture too small for the cells has been warned about: its empty
  // cells are what that warning foresees.
  if (!small) warn_if_no_digits(digits);
  return true;
}

const std::string usage =
    "usage: zaq [PICTURE...]\n"
    "Reads the statistics screen of a game with a market from each PICTURE, an\n"
    "8-bit BMP, and reports the gathered total, the market exchange ratio and\n"
    "the market balance in food units. Without a PICTURE it asks for the\n"
    "screenshot's name, to which the prefix in config.txt and .bmp are added.\n"
    "config.txt is looked for in the working folder, then beside the program.\n"
    "\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "  --           take the arguments after it as pictures, even with a leading -\n";

struct Command {
  enum { run, help, version, wrong } what = run;
  std::vector<std::string> pictures;
  std::string option;  // the one not known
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
    } else if (options && !arg.empty() && arg[0] == '-') {
      command.what = Command::wrong;
      command.option = arg;
      return command;
    } else {
      command.pictures.push_back(arg);
    }
  }
  return command;
}

// The dialogue without pictures on the command line: the name typed at the
// prompt, completed by the prefix and ".bmp".
bool ask_and_report(const std::string& prefix) {
  name = prefix;
  say("Enter name of bmp-file " + name);
  if (!read_word(name2, longest_name)) {
    warn("zaq: the typed name is longer than " + std::to_string(longest_name) + " bytes");
    return false;
  }
  name += name2.substr(0, name2.find('\0'));  // the path ends there for the file system too
  name += ".bmp";
  say("parsing " + name + "...\n\n");
  return report_picture();
}

}  // namespace

int main(int argc, char** argv) {
  setup_console();
  const Command command = read_command(program_arguments(argc, argv));
  if (command.what == Command::help) {
    say(usage);
    return 0;
  }
  if (command.what == Command::version) {
    say("zaq " ZAQ_VERSION "\n");
    return 0;
  }
  if (command.what == Command::wrong) {
    warn("zaq: unknown option " + command.option);
    warn(usage.substr(0, usage.size() - 1));  // warn ends the line
    return 2;
  }

  say("--ZAQ--\nStart of program\nparsing config...\n");
  const Config config = load_config();
  for (const std::string& warning : config.warnings) warn(warning);
  k = config.k;

  bool succeeded = !config.prefix_too_long;
  if (succeeded && command.pictures.empty()) {
    succeeded = ask_and_report(name_from_bytes(config.name));
  } else if (succeeded) {
    for (const std::string& picture : command.pictures) {
      name = picture;
      say("parsing " + name + "...\n\n");
      succeeded = report_picture() && succeeded;
    }
  }

  const std::string margin(29, ' ');
  say(margin + "Thank you for using ZAQ.\n" + margin + "Good luck in your next game!\n\n\n");
  say("Press Enter for exit");
  wait_key();
  return succeeded ? 0 : 1;
}
