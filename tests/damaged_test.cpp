// Pictures whose data break the format, as a damaged disk or a broken
// encoder leaves them: each is named as damaged, on its own and between
// good screens in one folder, and every good screen around it reads exactly,
// whatever the one before it left behind.
#include <string>
#include <vector>

#include "deflate.h"
#include "e2e.h"
#include "fixture.h"
#include "formats.h"

namespace {

const std::string damaged = " is a damaged PNG (Corrupt PNG): save the screenshot again\n";

// The statistics screen's size and colours, with data that break one way.
std::string broken_png(const BrokenStream& stream) {
  return png_claiming(1024, 768, 2, zlib_framed(stream.raw));
}

std::vector<RunCase> alone_cases() {
  std::vector<RunCase> cases;
  for (const BrokenStream& stream : broken_streams()) {
    cases.push_back(with_args({stream.name,
                               example_config,
                               {{"b.png", broken_png(stream)}},
                               "",
                               opening() + parsing("b.png", "") + closing(),
                               "zaq: b.png" + damaged,
                               1},
                              {"b.png"}));
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Alone, Run, testing::ValuesIn(alone_cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The example's screen with its gathered food k more, and its fields of
// --csv: another game each, so that none is a copy of another.
std::string good_png(int k) {
  Screen screen = sample_screen;
  screen.gathered[3] = std::to_string(1204310 + k);
  return png_file(statistics_screen(screen, 1024, 768, legible_font));
}

std::string good_csv(int k) {
  return "184500,31200,98750," + std::to_string(1204310 + k) +
         ",64000,22450,1200,0,500,20000,0,3000,0,4500,250,0,15000,0," +
         std::to_string(1913460 + k) + ",53.219884,26115,\n";
}

// One folder: a good screen, then each broken picture followed by another
// good screen, as CSV.
RunCase between_good_screens() {
  RunCase c{"BetweenGoodScreens", example_config, {}, "", csv_heading, "", 1};
  c.args = {"--csv", "shots"};
  c.windows_out = csv_heading;
  c.windows_err = "";
  int good = 0;
  const auto add = [&](const std::string& broken) {
    const std::string name = "g" + std::to_string(c.files.size() + 1) + ".png";
    const int k = good;
    if (broken.empty()) {
      c.files.push_back(made("shots/" + name, [k] { return good_png(k); }));
      ++good;
    } else {
      c.files.push_back({"shots/" + name, broken});
    }
    for (const char* sep : {"/", "\\"}) {
      const std::string path = "shots" + std::string(sep) + name;
      std::string& out = *sep == '/' ? c.out : *c.windows_out;
      std::string& err = *sep == '/' ? c.err : *c.windows_err;
      if (broken.empty()) {
        out += path + "," + good_csv(k);
        continue;
      }
      const std::string message = path + damaged;
      out += path + std::string(22, ',') + message;
      err += "zaq: " + message;
    }
  };
  add("");
  for (const BrokenStream& stream : broken_streams()) {
    add(broken_png(stream));
    add("");
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(Folder, Run, testing::Values(between_good_screens()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
