// The bundled example stays what the fixture writer makes.
#include <gtest/gtest.h>

#include "fixture.h"

TEST(Example, ScreenshotIsTheFixtureWritersOwn) {
  EXPECT_TRUE(read_file(ZAQ_EXAMPLE_DIR "/sample.bmp") == sample_screenshot().file())
      << "regenerate it with: build/make_example example/sample.bmp";
}
