// The bundled example stays what the fixture writer makes, and shows a person
// the numbers that the program reads from it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bmp8/bmp8.h"
#include "fixture.h"
#include "tempdir.h"

namespace {

const std::string sample_path = ZAQ_EXAMPLE_DIR "/sample.bmp";

TEST(Example, ScreenshotIsTheFixtureWritersOwn) {
  EXPECT_TRUE(read_file(sample_path) == sample_screenshot().file())
      << "regenerate it with: build/make_example example/sample.bmp example/sample-panel.png";
}

// A pixel of the committed picture: 1024 wide, stored bottom up.
std::uint8_t pixel(const std::string& file, std::int64_t row, std::int64_t column) {
  return static_cast<std::uint8_t>(file.at(static_cast<std::size_t>(1078 + row * 1024 + column)));
}

// What a person reads in the 11 lines from `row` up and the columns from
// `column` on: each run of columns with strokes in them, ink or shade alike,
// compared with the font's digits; '?' for a shape that is none of them.
std::string seen(const std::string& file, std::int64_t row, std::int64_t column) {
  const auto stroke = [&](std::int64_t r, std::int64_t c) {
    const std::uint8_t p = pixel(file, r, c);
    return p == legible_font.ink || p == legible_font.shade;
  };
  const auto has_stroke = [&](std::int64_t c) {
    for (int r = 0; r < 11; ++r) {
      if (stroke(row + r, c)) return true;
    }
    return false;
  };
  std::string text;
  for (std::int64_t c = column, end = column + 70; c < end;) {
    if (!has_stroke(c)) {
      ++c;
      continue;
    }
    std::int64_t c1 = c;
    while (c1 < end && has_stroke(c1)) ++c1;
    char digit = '?';
    for (int d = 0; d < 10 && digit == '?' && c1 - c == legible_width; ++d) {
      bool same = true;
      for (int y = 0; y < legible_height && same; ++y) {
        for (int x = 0; x < legible_width && same; ++x) {
          same =
              stroke(row + legible_height - 1 - y, c + x) == (legible_glyphs[d].rows[y][x] != ' ');
        }
      }
      if (same) digit = static_cast<char>('0' + d);
    }
    text += digit;
    c = c1;
  }
  return text;
}

TEST(Example, ShowsAPersonTheNumbersTheProgramReads) {
  const std::string file = read_file(sample_path);
  Picture picture(sample_path);
  ASSERT_EQ(picture.fault, Fault::none);
  const std::pair<const ScreenRow*, std::int64_t> rows[] = {{&sample_screen.gathered, gathered_row},
                                                            {&sample_screen.bought, bought_row},
                                                            {&sample_screen.sold, sold_row}};
  for (const auto& [numbers, row] : rows) {
    for (std::size_t i = 0; i < numbers->size(); ++i) {
      const std::int64_t column = first_column + column_step * static_cast<std::int64_t>(i);
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
      EXPECT_EQ(seen(file, row, column), (*numbers)[i]);
      const auto x0 = static_cast<std::int32_t>(row), y0 = static_cast<std::int32_t>(column);
      EXPECT_EQ(std::to_string(draw(x0, x0 + 11, y0, y0 + 70, picture)), (*numbers)[i]);
    }
  }
}

// The digits look distinct, so that a person can tell each from the others.
TEST(Example, LegibleDigitsDifferFromEachOther) {
  for (int a = 0; a < 10; ++a) {
    for (int b = a + 1; b < 10; ++b) {
      int differ = 0;
      for (int y = 0; y < legible_height; ++y) {
        for (int x = 0; x < legible_width; ++x) {
          differ += (legible_glyphs[a].rows[y][x] != ' ') != (legible_glyphs[b].rows[y][x] != ' ');
        }
      }
      EXPECT_GE(differ, 3) << a << " and " << b;
    }
  }
}

TEST(Example, PanelPictureShowsTheSample) {
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(ZAQ_EXAMPLE_DIR "/sample-panel.png", &w, &h, &channels, 3);
  ASSERT_NE(png, nullptr) << "regenerate it with: build/make_example example/sample.bmp "
                             "example/sample-panel.png";
  const std::vector<std::uint8_t> shown(png, png + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(png);
  const std::vector<std::uint8_t> expected =
      sample_screenshot().rgb(panel_row0, panel_row1, panel_col0, panel_col1, 2);
  EXPECT_EQ(w, 2 * (panel_col1 - panel_col0));
  EXPECT_EQ(h, 2 * (panel_row1 - panel_row0));
  EXPECT_TRUE(shown == expected) << "regenerate it with: build/make_example example/sample.bmp "
                                    "example/sample-panel.png";
}

}  // namespace
