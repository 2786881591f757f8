// The names that mark a picture as a copy of another, as Windows, the file
// managers and the browsers give them, and names that only look alike.
#include "season/copies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Named {
  const char* name;
  bool copy;
};

const Named names[] = {
    {"game51.bmp", false},
    {"game51 - Copy.bmp", true},                                                 // Windows
    {"game51 - Copy (2).bmp", true},                                             // and again
    {"game51 - Kopie.bmp", true},                                                // in German
    {"game51 \xe2\x80\x94 \xd0\xba\xd0\xbe\xd0\xbf\xd0\xb8\xd1\x8f.bmp", true},  // in Russian
    {"game51 - \xe5\x89\xaf\xe6\x9c\xac.png", true},                             // in Chinese
    {"game51 copy.png", true},                                                   // macOS
    {"game51 copy 3.png", true},
    {"game51 (copy).bmp", true},  // GNOME Files
    {"game51 (another copy).bmp", true},
    {"game51 (3rd copy).bmp", true},
    {"game51 (1).bmp", true},  // a browser's second download
    {"game51(2).bmp", true},
    {"Copy of game51.bmp", true},  // older Windows
    {"Copy (2) of game51.bmp", true},
    {"Kopie von game51.bmp", true},
    {"C:\\shots\\game51 - Copy.bmp", true},  // a path: its last part counts
    {"shots - Copy/game51.bmp", false},
    {"game 51.bmp", false},  // a number of the name's own
    {"game51 2.bmp", false},
    {"mycopy.bmp", false},
    {"copy.bmp", false},
    {"(1).bmp", false},
    {"copyright 2.bmp", false},
    {"game51 - copyright.bmp", false},
};

class CopyName : public testing::TestWithParam<Named> {};

TEST_P(CopyName, IsToldByItsLastPart) {
  EXPECT_EQ(names_a_copy(GetParam().name), GetParam().copy) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, CopyName, testing::ValuesIn(names));

}  // namespace
