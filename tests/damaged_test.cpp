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
                         [](const auto& info) { return std::string(info.param.name); });

// One folder: the example's screen, then each broken picture followed by the
// example's screen again, as CSV.
RunCase between_good_screens() {
  RunCase c{"BetweenGoodScreens", example_config, {}, "", csv_heading, "", 1};
  c.args = {"--csv", "shots"};
  c.windows_out = csv_heading;
  c.windows_err = "";
  const File good = made("", [] { return png_file(sample_screenshot()); });
  const auto add = [&](const std::string& content, bool broken) {
    const std::string name = "g" + std::to_string(c.files.size() + 1) + ".png";
    c.files.push_back(broken ? File{"shots/" + name, content} : good);
    c.files.back().path = "shots/" + name;
    for (const char* sep : {"/", "\\"}) {
      const std::string path = "shots" + std::string(sep) + name;
      std::string& out = *sep == '/' ? c.out : *c.windows_out;
      std::string& err = *sep == '/' ? c.err : *c.windows_err;
      if (!broken) {
        out += path + "," + sample_csv;
        continue;
      }
      const std::string message = path + damaged;
      out += path + std::string(22, ',') + message;
      err += "zaq: " + message;
    }
  };
  add("", false);
  for (const BrokenStream& stream : broken_streams()) {
    add(broken_png(stream), true);
    add("", false);
  }
  return c;
}

INSTANTIATE_TEST_SUITE_P(Folder, Run, testing::Values(between_good_screens()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
