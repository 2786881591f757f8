// Names in UTF-8 and UTF-16: the check that decides how a name's bytes are
// taken on Windows, and the conversions to and from the system's UTF-16.
#include "platform/utf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool well_formed;
  std::u16string units;  // what the bytes convert to
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

const Utf8Case utf8_cases[] = {
    {"Empty", "", true, u""},
    {"Ascii", "shots/stats", true, u"shots/stats"},
    {"Accented", "caf\xc3\xa9", true, u"caf\u00e9"},
    {"Cyrillic", "\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0", true, u"\u0438\u0433\u0440\u0430"},
    {"ThreeBytes", "\xe2\x82\xac", true, u"\u20ac"},
    {"FourBytesMakeASurrogatePair", "\xf0\x9f\x8e\xae", true, u"\xd83c\xdfae"},
    {"LargestCodePoint", "\xf4\x8f\xbf\xbf", true, u"\xdbff\xdfff"},
    {"ReplacementCharacterItself", "\xef\xbf\xbd", true, u"\xfffd"},
    {"Nul", std::string("a\0b", 3), true, std::u16string(u"a\0b", 3)},
    // What the ANSI code page 1252 writes for "café".
    {"Latin1", "caf\xe9", false, u"caf\xfffd"},
    {"StrayContinuation", "a\x80z", false, u"a\xfffdz"},
    {"CutShort", "caf\xc3", false, u"caf\xfffd"},
    {"CutShortBeforeAscii", "\xe2\x82z", false, u"\xfffdz"},
    {"OverlongSlash", "\xc0\xaf", false, u"\xfffd\xfffd"},
    {"OverlongThreeBytes", "\xe0\x80\xaf", false, u"\xfffd\xfffd\xfffd"},
    {"Surrogate", "\xed\xa0\x80", false, u"\xfffd\xfffd\xfffd"},
    {"BeyondLargest", "\xf4\x90\x80\x80", false, u"\xfffd\xfffd\xfffd\xfffd"},
    {"NoSuchLead", "\xff", false, u"\xfffd"},
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, IsCheckedAndConverted) {
  EXPECT_EQ(is_utf8(GetParam().bytes), GetParam().well_formed);
  EXPECT_EQ(utf16_from_utf8(GetParam().bytes), GetParam().units);
}

// Well-formed bytes come back as they were; the others come back as their
// replacements, which are well-formed.
TEST_P(Utf8, ComesBackWellFormed) {
  const Utf8Case& c = GetParam();
  const std::string back = utf8_from_utf16(utf16_from_utf8(c.bytes));
  if (c.well_formed)
    EXPECT_EQ(back, c.bytes);
  else
    EXPECT_TRUE(is_utf8(back) && back != c.bytes) << back;
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8, testing::ValuesIn(utf8_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
  EXPECT_EQ(utf8_from_utf16(u"a\xd83c"), "a\xef\xbf\xbd");  // high at the end
  EXPECT_EQ(utf8_from_utf16(u"\xdfae"
                            "b"),
            "\xef\xbf\xbd"
            "b");  // low alone
  EXPECT_EQ(utf8_from_utf16(u"\xd83c"
                            "b"),
            "\xef\xbf\xbd"
            "b");  // high before a letter
  EXPECT_EQ(utf8_from_utf16(u"\xd83c\xd83c\xdfae"), "\xef\xbf\xbd\xf0\x9f\x8e\xae");
}

}  // namespace
