// Figures for the screenshot reader and the report: draw on one cell and on
// the eighteen cells of screenshots from 1024x768 to 8K, the recognizer alone,
// and the valuation with the text of the result lines, in the program's
// extended format and in the x87's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "bmp8/bmp8.h"
#include "decoders/decoder.h"
#include "fixture.h"
#include "formats.h"
#include "reading/screen.h"
#include "tempdir.h"
#include "writers/texts.h"
#include "x87_valuation.h"

namespace {

// The screenshots are written once, into a folder removed at the end.
const std::string& screenshot(std::int32_t width, std::int32_t height, bool png = false) {
  static TempDir dir;
  static std::map<std::tuple<int, int, bool>, std::string> written;
  std::string& path = written[{width, height, png}];
  if (path.empty()) {
    path = dir / ("shot-" + std::to_string(width) + "x" + std::to_string(height) +
                  (png ? ".png" : ".bmp"));
    const Bitmap bmp = sample_screenshot(width, height);
    write_file(path, png ? png_file(bmp) : bmp.file());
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

// Decoding a PNG screenshot, as a run does before it reads the cells.
void DecodePng(benchmark::State& state) {
  const std::string& path = screenshot(static_cast<std::int32_t>(state.range(0)),
                                       static_cast<std::int32_t>(state.range(1)), true);
  DecodeBuffers buffers;
  for (auto _ : state) {
    Picture picture(path);
    Decoded decoded;
    benchmark::DoNotOptimize(
        decode_png(picture.source(), picture.head, picture.got, decoded, buffers));
  }
}

// Finding the ink of the decoded picture and reading its cells in it: what
// a PNG costs beyond its decoding.
void FindInkInPng(benchmark::State& state) {
  const std::string& path = screenshot(static_cast<std::int32_t>(state.range(0)),
                                       static_cast<std::int32_t>(state.range(1)), true);
  Picture picture(path);
  Decoded decoded;
  DecodeBuffers buffers;
  if (decode_png(picture.source(), picture.head, picture.got, decoded, buffers).failed()) {
    state.SkipWithError("cannot decode the screenshot");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(read_screen(decoded, path));
}

#define PNG_SIZES Args({1024, 768})->Args({1920, 1080})->Args({7680, 4320})
BENCHMARK(DecodePng)->PNG_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(FindInkInPng)->PNG_SIZES->Unit(benchmark::kMillisecond);

extern "C" const char* zaq_read(const char* name, double size, const double* pieces, int count,
                                int in_folder);
extern "C" const char* zaq_value(const char* config);

// What the page does for a picture, natively: the bytes, held in memory,
// read, valued and reported as JSON. bench/run times the same in
// WebAssembly under Node.
void ReadAndValueAsThePageDoes(benchmark::State& state) {
  const std::string bytes =
      read_file(state.range(0) ? screenshot(1024, 768, true) : screenshot(1024, 768));
  const double size = static_cast<double>(bytes.size());
  const double piece[] = {0, static_cast<double>(reinterpret_cast<std::uintptr_t>(bytes.data())),
                          size};
  zaq_value("./ 1.3 2.5 4");
  for (auto _ : state)
    benchmark::DoNotOptimize(zaq_read(state.range(0) ? "shot.png" : "shot.bmp", size, piece, 1, 0));
}
BENCHMARK(ReadAndValueAsThePageDoes)->ArgName("png")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The example's screen and config.txt.
const X87Coefficients example_k{1.3L, 2.5L, 4};
const Row gathered{1204310, 184500, 98750, 64000, 22450, 31200};
const Row bought{20000, 1200, 500, 0, 3000, 0};
const Row sold{0, 0, 250, 15000, 0, 4500};

// The three results and their lines with the program's Extended.
std::string extended_report(const Coefficients& k) {
  std::string out = gathered_lines(gathered_total(gathered, k));
  Extended ZAQ;
  std::int32_t Raznica = 0;
  return out + (value_market(bought, sold, k, ZAQ, Raznica) ? market_lines(ZAQ, Raznica)
                                                            : no_market_line());
}

// The same with the x87's long double, as the program computed them before
// it had a format of its own.
long double hardware_value(const Row& r, const X87Coefficients& k) {
  long double v = r.eat + add32(r.wood, r.stone) * k.ks;
  v = v + add32(r.iron, r.coal) * k.ki;
  return v + r.gold * k.kg;
}

std::string hardware_report(const X87Coefficients& k) {
  std::string out = gathered_lines(x87_count(hardware_value(gathered, k)));
  const long double sold_value = hardware_value(sold, k);
  if (sold_value == 0) return out + no_market_line();
  const long double ZAQ = hardware_value(bought, k) / sold_value;
  const Row balance{sub32(sold.eat, bought.eat),     sub32(sold.wood, bought.wood),
                    sub32(sold.stone, bought.stone), sub32(sold.iron, bought.iron),
                    sub32(sold.coal, bought.coal),   sub32(sold.gold, bought.gold)};
  std::string ratio = x87_fixed6(ZAQ * 100);
  ratio.erase(ratio.find_last_not_of('0') + 1);
  if (ratio.back() == '.') ratio.pop_back();
  out += "ZAQ = " + ratio + "%\nWaste in market = ";
  myout(x87_count(hardware_value(balance, k)), out);
  return out + " of eat\n\n\n";
}

void ValueAndReport(benchmark::State& state) {
  const Coefficients k = extended(example_k);
  if (extended_report(k) != hardware_report(example_k)) {
    state.SkipWithError("the two formats give different results");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(extended_report(k));
}
BENCHMARK(ValueAndReport);

void ValueAndReportWithLongDouble(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(hardware_report(example_k));
}
BENCHMARK(ValueAndReportWithLongDouble);

}  // namespace

BENCHMARK_MAIN();
