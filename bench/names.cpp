// A folder of many names for few screens: `count` hard links, g000000.bmp
// on, to the BMPs of a season's folder in turn, as a long season's names
// and games would stand:
//   names <season folder> <new folder> <count>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: names <season folder> <new folder> <count>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<fs::path> screens;
  for (const fs::directory_entry& e : fs::directory_iterator(argv[1]))
    if (e.path().extension() == ".bmp") screens.push_back(e.path());
  const long count = std::atol(argv[3]);
  if (screens.empty() || count <= 0) return 1;
  fs::create_directories(argv[2]);
  char name[32];
  for (long n = 0; n < count; ++n) {
    std::snprintf(name, sizeof name, "g%06ld.bmp", n);
    fs::create_hard_link(screens[static_cast<std::size_t>(n) % screens.size()],
                         fs::path(argv[2]) / name);
  }
  return 0;
}
