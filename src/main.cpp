// zaq: reads the eighteen numbers of a saved statistics screen and reports the
// gathered total and the market in food units.
#include <cstdint>
#include <iostream>
#include <string>

#include "config.h"
#include "console.h"
#include "reader.h"
#include "report.h"

namespace {

std::string name;   // the prefix from config.txt; then the picture's path
std::string name2;  // the base name the user typed
Coefficients k;     // ks, ki, kg

Reading wood_g, gold_g, stone_g, eat_g, iron_g, coal_g;  // gathered
Reading wood_k, gold_k, stone_k, eat_k, iron_k, coal_k;  // bought at the market
Reading wood_p, gold_p, stone_p, eat_p, iron_p, coal_p;  // sold to the market

std::int32_t g;
long double ZAQ;
std::int32_t Raznica;

struct Cell {
  std::int32_t x0, x, y0, y;  // storage rows [x0, x), pixel columns [y0, y)
  Reading* into;
};

// The statistics screen: storage rows count up from the bottom of the picture,
// and the columns run wood, gold, stone, food, iron, coal from the left.
const Cell cells[] = {
    {670, 681, 532, 602, &wood_g}, {670, 681, 612, 682, &gold_g}, {670, 681, 692, 762, &stone_g},
    {670, 681, 772, 842, &eat_g},  {670, 681, 852, 922, &iron_g}, {670, 681, 932, 1002, &coal_g},
    {514, 525, 532, 602, &wood_k}, {514, 525, 612, 682, &gold_k}, {514, 525, 692, 762, &stone_k},
    {514, 525, 772, 842, &eat_k},  {514, 525, 852, 922, &iron_k}, {514, 525, 932, 1002, &coal_k},
    {488, 499, 532, 602, &wood_p}, {488, 499, 612, 682, &gold_p}, {488, 499, 692, 762, &stone_p},
    {488, 499, 772, 842, &eat_p},  {488, 499, 852, 922, &iron_p}, {488, 499, 932, 1002, &coal_p},
};
constexpr int gathered_cells = 6;
constexpr int all_cells = sizeof cells / sizeof cells[0];

constexpr std::int64_t screen_width = 1002, screen_height = 681;  // what the cells cover
bool size_checked = false;

void warn_if_small(const bmpinfo& info) {
  const std::int64_t height = to_int32(info.height);  // negative when stored top down
  const std::int64_t rows = height < 0 ? -height : height;
  if (info.width >= screen_width && rows >= screen_height) return;
  std::cerr << "zaq: " << name << " is " << info.width << "x" << rows
            << " pixels, smaller than the " << screen_width << "x" << screen_height
            << " statistics screen; its numbers may be misread" << std::endl;
}

// Reads cells [first, last). A picture that cannot be read is said so once,
// and no result is made from it: -1 and -2 are also numbers a cell can show.
bool read_cells(int first, int last) {
  for (int i = first; i < last; ++i) {
    const Cell& c = cells[i];
    DrawStatus status;
    *c.into = draw(c.x0, c.x, c.y0, c.y, name.c_str(), &status);
    if (status.fault != Fault::none) {
      std::cerr << fault_message(status, name) << std::endl;
      return false;
    }
    if (!size_checked) warn_if_small(status.info);
    size_checked = true;
  }
  return true;
}

}  // namespace

int main() {
  setup_console();
  std::cout << "--ZAQ--" << std::endl
            << "Start of program" << std::endl
            << "parsing config..." << std::endl;

  for (const std::string& warning : read_config("config.txt", name, k)) {
    std::cerr << warning << std::endl;
  }

  std::cout << "Enter name of bmp-file " << name;
  std::cin >> name2;
  name += name2.substr(0, name2.find('\0'));  // the path ends there for the file system too
  name += ".bmp";
  std::cout << "parsing " << name << "..." << std::endl << std::endl;

  bool readable = read_cells(0, gathered_cells);
  if (readable) {
    g = gathered_total({eat_g, wood_g, stone_g, iron_g, coal_g, gold_g}, k);
    print_gathered(std::cout, g);
    readable = read_cells(gathered_cells, all_cells);
  }
  if (readable) {
    const Row bought{eat_k, wood_k, stone_k, iron_k, coal_k, gold_k};
    const Row sold{eat_p, wood_p, stone_p, iron_p, coal_p, gold_p};
    if (value_market(bought, sold, k, ZAQ, Raznica)) {
      print_market(std::cout, ZAQ, Raznica);
    } else {
      print_no_market(std::cout);
    }
  }

  const std::string margin(29, ' ');
  std::cout << margin << "Thank you for using ZAQ." << std::endl
            << margin << "Good luck in your next game!" << std::endl
            << std::endl
            << std::endl;
  std::cout << "Press Enter for exit" << std::flush;
  wait_key();
  return readable ? 0 : 1;
}
