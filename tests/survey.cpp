// The weighing surveyed: clean screens in fonts of every kind, which must
// read exactly without a word, and marked screens in the example's font,
// whose every changed number must be named. Prints a line of figures for
// each kind:
//   survey [SCREENS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixture.h"
#include "fonts.h"
#include "formats.h"
#include "picture/screen.h"

namespace {

ScreenReading read_file_bytes(const std::string& file) {
  MemorySource source(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  return PictureReader().read(source, "p");
}

std::string as_read(const std::string& number) {
  return std::to_string(to_int32(static_cast<std::uint32_t>(std::stoull(number) % 4294967296u)));
}

const std::string& number_at(const Screen& s, int cell) {
  const ScreenRow& row = cell < 6 ? s.gathered : cell < 12 ? s.bought : s.sold;
  return row[static_cast<std::size_t>(cell % 6)];
}

std::string& number_at(Screen& s, int cell) {
  ScreenRow& row = cell < 6 ? s.gathered : cell < 12 ? s.bought : s.sold;
  return row[static_cast<std::size_t>(cell % 6)];
}

struct Clean {
  int screens = 0, warned = 0, refused = 0, wrong = 0;
};

void clean(const FontStyle* style, int n, bool png, Clean& c) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(1000 + k);
    DrawnFont font = style ? random_font(*style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    const Bitmap bmp = drawn_screen(screen, font);
    const ScreenReading s = read_file_bytes(png ? png_file(bmp) : bmp.file());
    ++c.screens;
    c.warned += s.messages.empty() ? 0 : 1;
    c.refused += s.read ? 0 : 1;
    for (int i = 0; i < cell_count && s.read; ++i)
      if (std::to_string(s.readings[i]) != as_read(number_at(screen, i))) {
        ++c.wrong;
        break;
      }
    if (getenv("SURVEY_SHOW") && !s.messages.empty())
      std::printf("  %s seed %u: %s\n", style ? style->name : "legible", seed,
                  s.messages.back().c_str());
  }
}

struct Marked {
  int screens = 0, silent = 0, exact = 0, refused = 0, named = 0;
};

// Whether the cell, as marked, is the font's drawing of what it reads.
bool drawn_exactly(const Bitmap& marked, const Screen& screen, DrawnFont& font, int cell,
                   Reading reading) {
  if (reading < 0) return false;
  Screen as = screen;
  number_at(as, cell) = std::to_string(reading);
  const Bitmap drawn = drawn_screen(as, font);
  const std::int64_t feet[] = {gathered_row, bought_row, sold_row};
  const std::int64_t foot = feet[cell / 6], start = first_column + column_step * (cell % 6);
  for (std::int64_t r = foot; r < foot + 11; ++r)
    for (std::int64_t col = start; col < start + 70; ++col) {
      const std::size_t at = static_cast<std::size_t>(r * marked.stride() + col);
      if (marked.pixels[at] != drawn.pixels[at]) return false;
    }
  return true;
}

void judge(const Bitmap& bmp, const ScreenReading& before, const Screen& screen, DrawnFont& font,
           Marked& m, const char* what, std::uint32_t seed) {
  const ScreenReading s = read_file_bytes(bmp.file());
  ++m.screens;
  if (!s.read) {
    ++m.refused;
    return;
  }
  bool any = false;
  for (int i = 0; i < cell_count; ++i) {
    if (s.readings[i] == before.readings[i] && s.digits[i] == before.digits[i]) continue;
    if (!cell_read(s, i)) continue;
    if (drawn_exactly(bmp, screen, font, i, s.readings[i])) {
      ++m.exact;
      continue;
    }
    any = true;
    if (getenv("SURVEY_SHOW"))
      std::printf("  %s seed %u: cell %d %d -> %d\n", what, seed, i, before.readings[i],
                  s.readings[i]);
  }
  m.silent += any ? 1 : 0;
  m.named += s.messages.empty() ? 0 : 1;
}

void marked(const MarkKind& kind, int n, Marked& m) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(5000 + k);
    DrawnFont font = legible_drawn();
    const Screen screen = random_screen(seed);
    Bitmap bmp = drawn_screen(screen, font);
    const ScreenReading before = read_file_bytes(bmp.file());
    kind.paint(bmp, screen, font, seed * 7 + 3);
    judge(bmp, before, screen, font, m, kind.name, seed);
  }
}

void shifts(const FontStyle* style, int n, Marked& m) {
  for (int k = 0; k < n; ++k) {
    const std::uint32_t seed = static_cast<std::uint32_t>(9000 + k);
    DrawnFont font = style ? random_font(*style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    const Bitmap bmp = drawn_screen(screen, font);
    const ScreenReading before = read_file_bytes(bmp.file());
    for (int by = -24; by <= 24; ++by) {
      if (by == 0) continue;
      const std::string what =
          std::string(style ? style->name : "Legible") + " shift " + std::to_string(by);
      judge(shifted(bmp, by), before, screen, font, m, what.c_str(), seed);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--mark") {
    for (const MarkKind& kind : mark_kinds) {
      if (kind.name != std::string(argv[2])) continue;
      const std::uint32_t seed = static_cast<std::uint32_t>(std::atoi(argv[3]));
      DrawnFont font = legible_drawn();
      const Screen screen = random_screen(seed);
      Bitmap bmp = drawn_screen(screen, font);
      kind.paint(bmp, screen, font, seed * 7 + 3);
      const ScreenReading s = read_file_bytes(bmp.file());
      for (const std::string& m : s.messages) std::printf("%s\n", m.c_str());
      write_file("/tmp/marked.png", png_file(bmp));
      if (const char* which = getenv("SURVEY_CELL")) {
        const int cell = std::atoi(which);
        const std::int64_t feet[] = {gathered_row, bought_row, sold_row};
        const std::int64_t foot = feet[cell / 6], start = first_column + column_step * (cell % 6);
        for (std::int64_t r = foot + 10; r >= foot; --r) {
          for (std::int64_t c = start; c < start + 70; ++c) {
            const std::uint8_t p = bmp.pixels[static_cast<std::size_t>(r * bmp.stride() + c)];
            std::putchar(p == font.ink ? '#' : p == font.shade ? '+' : p == 0x1c ? '.' : 'o');
          }
          std::putchar('\n');
        }
      }
    }
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--shift") {
    const std::string name = argv[2];
    const std::uint32_t seed = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const FontStyle* style = nullptr;
    for (int k = 0; k < font_style_count; ++k)
      if (name == font_styles[k].name) style = &font_styles[k];
    DrawnFont font = style ? random_font(*style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    const ScreenReading s =
        read_file_bytes(shifted(drawn_screen(screen, font), std::atoi(argv[4])).file());
    for (int i = 0; i < cell_count; ++i)
      std::printf("%d:%s/%d%s ", i, number_at(screen, i).c_str(), s.readings[i],
                  s.doubtful[i] ? "?" : "");
    std::printf("\n");
    for (const std::string& m : s.messages) std::printf("%s\n", m.c_str());
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--one") {
    const std::string name = argv[2];
    const std::uint32_t seed = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const FontStyle* style = nullptr;
    for (int k = 0; k < font_style_count; ++k)
      if (name == font_styles[k].name) style = &font_styles[k];
    DrawnFont font = style ? random_font(*style, seed) : legible_drawn();
    const Screen screen = random_screen(seed);
    for (int i = 0; i < cell_count; ++i) std::printf("%d:%s ", i, number_at(screen, i).c_str());
    std::printf("\n");
    const ScreenReading s = read_file_bytes(drawn_screen(screen, font).file());
    for (const std::string& m : s.messages) std::printf("%s\n", m.c_str());
    return 0;
  }
  const int n = argc > 1 ? std::atoi(argv[1]) : 100;
  std::printf("%-22s %8s %8s %8s %8s\n", "clean screens", "screens", "warned", "refused", "wrong");
  for (int k = -1; k < font_style_count; ++k) {
    const FontStyle* style = k < 0 ? nullptr : &font_styles[k];
    for (const bool png : {false, true}) {
      Clean c;
      clean(style, png ? n / 5 : n, png, c);
      std::printf("%-22s %8d %8d %8d %8d\n",
                  (std::string(style ? style->name : "Legible") + (png ? " PNG" : "")).c_str(),
                  c.screens, c.warned, c.refused, c.wrong);
    }
  }
  std::printf("\n%-22s %8s %8s %8s %8s %8s\n", "marked, example's font", "screens", "silent",
              "exact", "refused", "warned");
  for (const MarkKind& kind : mark_kinds) {
    Marked m;
    marked(kind, n, m);
    std::printf("%-22s %8d %8d %8d %8d %8d\n", kind.name, m.screens, m.silent, m.exact, m.refused,
                m.named);
  }
  for (int k = -1; k < font_style_count; ++k) {
    const FontStyle* style = k < 0 ? nullptr : &font_styles[k];
    Marked m;
    shifts(style, n / 10 + 1, m);
    std::printf("%-22s %8d %8d %8d %8d %8d\n",
                (std::string("shifted ") + (style ? style->name : "Legible")).c_str(), m.screens,
                m.silent, m.exact, m.refused, m.named);
  }
  return 0;
}
