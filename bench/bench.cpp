// Figures for the screenshot reader and the report: draw on one cell and on
// the eighteen cells of screenshots from 1024x768 to 8K, the recognizer alone,
// and the valuation with the text of the result lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "fixture.h"
#include "reader.h"
#include "report.h"
#include "tempdir.h"

namespace {

// The screenshots are written once, into a folder removed at the end.
const std::string& screenshot(std::int32_t width, std::int32_t height) {
  static TempDir dir;
  static std::map<std::pair<int, int>, std::string> written;
  std::string& path = written[{width, height}];
  if (path.empty()) {
    path = dir / ("shot-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp");
    write_file(path, sample_screenshot(width, height).file());
  }
  return path;
}

// Bytes this process has read through read() so far, from /proc.
double bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  double value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

void report_reads(benchmark::State& state, double before, int calls) {
  const double per_call = (bytes_read() - before) / static_cast<double>(state.iterations());
  state.counters["bytes_per_cell"] = per_call / calls;
  state.SetItemsProcessed(state.iterations() * calls);
}

// Opening the picture and reading one cell, as a run reads its first.
void DrawOneCell(benchmark::State& state) {
  const std::string& path = screenshot(static_cast<std::int32_t>(state.range(0)),
                                       static_cast<std::int32_t>(state.range(1)));
  const double before = bytes_read();
  for (auto _ : state) {
    Picture picture(path);
    benchmark::DoNotOptimize(draw(670, 681, 772, 842, picture));
  }
  report_reads(state, before, 1);
}

// Opening the picture and reading all its cells, as a run does.
void DrawEighteenCells(benchmark::State& state) {
  const std::string& path = screenshot(static_cast<std::int32_t>(state.range(0)),
                                       static_cast<std::int32_t>(state.range(1)));
  const double before = bytes_read();
  for (auto _ : state) {
    Picture picture(path);
    for (const std::int64_t row : {gathered_row, bought_row, sold_row}) {
      for (int i = 0; i < 6; ++i) {
        const auto x0 = static_cast<std::int32_t>(row);
        const auto y0 = static_cast<std::int32_t>(first_column + column_step * i);
        benchmark::DoNotOptimize(draw(x0, x0 + 11, y0, y0 + 70, picture));
      }
    }
  }
  report_reads(state, before, 18);
}

#define SCREEN_SIZES Args({1024, 768})->Args({1920, 1080})->Args({3840, 2160})->Args({7680, 4320})
BENCHMARK(DrawOneCell)->SCREEN_SIZES;
BENCHMARK(DrawEighteenCells)->SCREEN_SIZES;

// A cell's grid filled edge to edge with tight glyphs.
void Recognize(benchmark::State& state) {
  static Grid a;
  for (std::int64_t c = 0, t = 0; c < 70; c += templates[t % template_count].advance, ++t) {
    const Template& glyph = templates[t % template_count];
    for (int r = 0; r < 11; ++r) a[r][c] = glyph.column[r] == '#' ? 3 : 0;
  }
  for (auto _ : state) benchmark::DoNotOptimize(recognize(a, 70));
}
BENCHMARK(Recognize);

void ValueAndReport(benchmark::State& state) {
  const Coefficients k{1.3L, 2.5L, 4};
  const Row gathered{1204310, 184500, 98750, 64000, 22450, 31200};
  const Row bought{20000, 1200, 500, 0, 3000, 0};
  const Row sold{0, 0, 250, 15000, 0, 4500};
  for (auto _ : state) {
    benchmark::DoNotOptimize(gathered_lines(gathered_total(gathered, k)));
    long double ZAQ = 0;
    std::int32_t Raznica = 0;
    if (value_market(bought, sold, k, ZAQ, Raznica))
      benchmark::DoNotOptimize(market_lines(ZAQ, Raznica));
  }
}
BENCHMARK(ValueAndReport);

}  // namespace

BENCHMARK_MAIN();
