// The weighing surveyed: clean screens in fonts of every kind and of every
// family, which must read exactly without a word, and marked or shifted
// screens, whose every changed number must be named. Prints a line of
// figures for each kind:
//   survey [SCREENS]
// With SURVEY_SHOW set, it names each screen that is warned or changed
// silently, by its seed, which tests/fonts.h and tests/families.h make again.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "families.h"
#include "fixture.h"
#include "fonts.h"

namespace {

std::string as_read(const std::string& number) {
  return std::to_string(to_int32(static_cast<std::uint32_t>(std::stoull(number) % 4294967296u)));
}

bool show() {
  return std::getenv("SURVEY_SHOW") != nullptr;
}

// A screen of a kind from a seed: a font of the project's on random
// numbers, or a family's.
using Drawing = std::function<DrawnScreen(std::uint32_t seed)>;

struct Kind {
  std::string name;
  Drawing draw;
  bool told;  // whether its screens tell their font, so that marks can be named
};

std::vector<Kind> kinds() {
  std::vector<Kind> all{
      {"Legible",
       [](std::uint32_t seed) { return draw_screen(random_screen(seed), legible_drawn()); }, true}};
  for (int k = 0; k < font_style_count; ++k) {
    const FontStyle* style = &font_styles[k];
    all.push_back({style->name,
                   [style](std::uint32_t seed) {
                     return draw_screen(random_screen(seed), random_font(*style, seed));
                   },
                   !style->anew});
  }
  for (int k = 0; k < family_count; ++k) {
    const Family* f = &families[k];
    all.push_back({std::string("family ") + f->name,
                   [f](std::uint32_t seed) { return family_screen(*f, seed); }, !f->anew});
  }
  return all;
}

struct Clean {
  int screens = 0, warned = 0, refused = 0, wrong = 0;
};

void clean(const Kind& kind, int n, bool png, Clean& c) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(1000 + k);
    const DrawnScreen d = kind.draw(seed);
    const ScreenReading s = read_screen_of(d.bmp, png);
    ++c.screens;
    c.warned += s.messages.empty() ? 0 : 1;
    c.refused += s.read ? 0 : 1;
    for (int i = 0; i < cell_count && s.read; ++i)
      if (std::to_string(s.readings[i]) != as_read(number_at(d.screen, i))) {
        ++c.wrong;
        break;
      }
    if (show() && !s.messages.empty())
      std::printf("  %s seed %u: %s\n", kind.name.c_str(), seed, s.messages.back().c_str());
  }
}

struct Marked {
  int screens = 0, silent = 0, exact = 0, alone = 0, refused = 0, warned = 0;
  int quiet = 0;  // read, a number changed, and nothing said at all
};

void count(const Outcome& o, Marked& m, const std::string& what, std::uint32_t seed) {
  ++m.screens;
  m.silent += o.silent ? 1 : 0;
  m.exact += o.exact ? 1 : 0;
  m.alone += o.alone ? 1 : 0;
  m.refused += o.read ? 0 : 1;
  m.warned += o.warned ? 1 : 0;
  m.quiet += o.changed && !o.warned ? 1 : 0;
  if (show() && o.silent)
    std::printf("  %s seed %u: cell %d changed silently\n", what.c_str(), seed, o.silent_cell);
}

void marked(const Kind& kind, const MarkKind& mark, int n, Marked& m) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(5000 + k);
    DrawnScreen d = kind.draw(seed);
    const ScreenReading before = read_screen_of(d.bmp);
    mark.paint(d, seed * 7 + 3);
    // A fifth of them decoded, as a PNG.
    count(outcome_of(d.bmp, before, d, k % 5 == 4), m, kind.name + " " + mark.name, seed);
  }
}

void shifts(const Kind& kind, int n, Marked& m) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(9000 + k);
    const DrawnScreen d = kind.draw(seed);
    const ScreenReading before = read_screen_of(d.bmp);
    for (int by = -24; by <= 24; ++by) {
      if (by == 0) continue;
      count(outcome_of(shifted(d.bmp, by, d.ground.pixels[0]), before, d), m,
            kind.name + " shifted " + std::to_string(by), seed);
    }
  }
}

void print(const std::string& name, const Marked& m) {
  std::printf("%-36s %8d %8d %8d %8d %8d %8d %8d\n", name.c_str(), m.screens, m.silent, m.exact,
              m.alone, m.refused, m.warned, m.quiet);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100;
  const std::vector<Kind> all = kinds();
  std::printf("%-36s %8s %8s %8s %8s\n", "clean screens", "screens", "warned", "refused", "wrong");
  for (const Kind& kind : all) {
    for (const bool png : {false, true}) {
      Clean c;
      clean(kind, png ? n / 10 : n, png, c);
      std::printf("%-36s %8d %8d %8d %8d\n", (kind.name + (png ? " PNG" : "")).c_str(), c.screens,
                  c.warned, c.refused, c.wrong);
    }
  }
  std::printf("\n%-36s %8s %8s %8s %8s %8s %8s %8s\n", "marked", "screens", "silent", "exact",
              "alone", "refused", "warned", "quiet");
  for (const Kind& kind : all) {
    if (!kind.told) continue;
    for (const MarkKind& mark : mark_kinds) {
      Marked m;
      marked(kind, mark, n / 4 + 1, m);
      print(kind.name + " " + mark.name, m);
    }
  }
  std::printf("\n");
  for (const Kind& kind : all) {
    Marked m;
    shifts(kind, n / 20 + 1, m);
    print("shifted, " + kind.name, m);
  }
  return 0;
}
