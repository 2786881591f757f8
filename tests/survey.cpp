// The weighing surveyed: clean screens in fonts of every kind, which must
// read exactly without a word, and marked or shifted screens, whose every
// changed number must be named. Prints a line of figures for each kind:
//   survey [SCREENS]
// With SURVEY_SHOW set, it names each screen that is warned or changed
// silently, by its seed, which tests/fonts.h makes again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture.h"
#include "fonts.h"

namespace {

std::string as_read(const std::string& number) {
  return std::to_string(to_int32(static_cast<std::uint32_t>(std::stoull(number) % 4294967296u)));
}

bool show() {
  return std::getenv("SURVEY_SHOW") != nullptr;
}

struct Clean {
  int screens = 0, warned = 0, refused = 0, wrong = 0;
};

void clean(const FontStyle* style, int n, bool png, Clean& c) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(1000 + k);
    DrawnFont font = style ? random_font(*style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    const ScreenReading s = read_screen_of(drawn_screen(screen, font), png);
    ++c.screens;
    c.warned += s.messages.empty() ? 0 : 1;
    c.refused += s.read ? 0 : 1;
    for (int i = 0; i < cell_count && s.read; ++i)
      if (std::to_string(s.readings[i]) != as_read(number_at(screen, i))) {
        ++c.wrong;
        break;
      }
    if (show() && !s.messages.empty())
      std::printf("  %s seed %u: %s\n", style ? style->name : "Legible", seed,
                  s.messages.back().c_str());
  }
}

struct Marked {
  int screens = 0, silent = 0, exact = 0, refused = 0, warned = 0;
  int quiet = 0;  // read, a number changed, and nothing said at all
};

void count(const Outcome& o, Marked& m, const std::string& what, std::uint32_t seed) {
  ++m.screens;
  m.silent += o.silent ? 1 : 0;
  m.exact += o.exact ? 1 : 0;
  m.refused += o.read ? 0 : 1;
  m.warned += o.warned ? 1 : 0;
  m.quiet += o.changed && !o.warned ? 1 : 0;
  if (show() && o.silent)
    std::printf("  %s seed %u: cell %d changed silently\n", what.c_str(), seed, o.silent_cell);
}

void marked(const MarkKind& kind, int n, Marked& m) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(5000 + k);
    DrawnFont font = legible_drawn();
    const Screen screen = random_screen(seed);
    Bitmap bmp = drawn_screen(screen, font);
    const ScreenReading before = read_screen_of(bmp);
    kind.paint(bmp, screen, font, seed * 7 + 3);
    // A fifth of them decoded, as a PNG.
    count(outcome_of(bmp, before, screen, font, k % 5 == 4), m, kind.name, seed);
  }
}

void shifts(const FontStyle* style, int n, Marked& m) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(9000 + k);
    DrawnFont font = style ? random_font(*style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    const Bitmap bmp = drawn_screen(screen, font);
    const ScreenReading before = read_screen_of(bmp);
    for (int by = -24; by <= 24; ++by) {
      if (by == 0) continue;
      count(outcome_of(shifted(bmp, by), before, screen, font), m,
            std::string(style ? style->name : "Legible") + " shifted " + std::to_string(by), seed);
    }
  }
}

void print(const char* name, const Marked& m) {
  std::printf("%-28s %8d %8d %8d %8d %8d %8d\n", name, m.screens, m.silent, m.exact, m.refused,
              m.warned, m.quiet);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100;
  std::printf("%-28s %8s %8s %8s %8s\n", "clean screens", "screens", "warned", "refused", "wrong");
  for (int k = -1; k < font_style_count; ++k) {
    const FontStyle* style = k < 0 ? nullptr : &font_styles[k];
    for (const bool png : {false, true}) {
      Clean c;
      clean(style, png ? n / 5 : n, png, c);
      std::printf("%-28s %8d %8d %8d %8d\n",
                  (std::string(style ? style->name : "Legible") + (png ? " PNG" : "")).c_str(),
                  c.screens, c.warned, c.refused, c.wrong);
    }
  }
  std::printf("\n%-28s %8s %8s %8s %8s %8s %8s\n", "marked, the example's font", "screens",
              "silent", "exact", "refused", "warned", "quiet");
  for (const MarkKind& kind : mark_kinds) {
    Marked m;
    marked(kind, n, m);
    print(kind.name, m);
  }
  for (int k = -1; k < font_style_count; ++k) {
    const FontStyle* style = k < 0 ? nullptr : &font_styles[k];
    Marked m;
    shifts(style, n / 10 + 1, m);
    print((std::string("shifted, ") + (style ? style->name : "Legible")).c_str(), m);
  }
  return 0;
}
