// Names in UTF-8 and UTF-16: the check that decides how a name's bytes are
// taken on Windows, and the conversions to and from the system's UTF-16.
#include "platform/utf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Runs a name through the conversions and the display helpers, one table of literals per group of
// functions. A row of bytes is first judged by is_utf8 and converted to UTF-16, then sent back to
// UTF-8 to see what a round trip keeps. A second table feeds printable, whose output goes on to
// text_width, so widths are those of the escaped text. Unpaired surrogates and shortened names
// have tests of their own. The tables are constant, so the tests run in any order.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool well_formed;
  std::u16string units;  // what the bytes convert to
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case; a failure then prints the row's name instead of raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

// A sequence cut short gives one U+FFFD for its valid start: e2 82 before z becomes one. Where the
// second byte can't follow the lead, each byte gives its own: e0 80 af becomes three. The
// surrogate pair works out as U+1F3AE - 0x10000 = 0xf3ae, whose high ten bits 0x3c give d83c and
// low ten 0x3ae give dfae.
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
  // A row whose input is U+FFFD itself is well-formed and must come back unchanged, so a
  // replacement in the result doesn't prove bad input.
  if (c.well_formed)
    EXPECT_EQ(back, c.bytes);
  else
    EXPECT_TRUE(is_utf8(back) && back != c.bytes) << back;
}

INSTANTIATE_TEST_SUITE_P(Names, Utf8, testing::ValuesIn(utf8_cases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
  EXPECT_EQ(utf8_from_utf16(u"a\xd83c"), "a\xef\xbf\xbd");  // high at the end
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // \xdfae escape.
  EXPECT_EQ(utf8_from_utf16(u"\xdfae"
                            "b"),
            "\xef\xbf\xbd"
            "b");  // low alone
  EXPECT_EQ(utf8_from_utf16(u"\xd83c"
                            "b"),
            "\xef\xbf\xbd"
            "b");  // high before a letter
  // The first high surrogate is replaced alone; the second must still be free to pair with the low
  // one after it.
  EXPECT_EQ(utf8_from_utf16(u"\xd83c\xd83c\xdfae"), "\xef\xbf\xbd\xf0\x9f\x8e\xae");
}

struct TextCase {
  const char* name;
  std::string text, shown;
  std::size_t width;  // of what is shown
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

const TextCase text_cases[] = {
    {"Plain", "game 7.bmp", "game 7.bmp", 10},
    {"EscapeSequence", "\x1b[2Jx", "\\x1b[2Jx", 8},
    {"CarriageReturnLineFeedTab", "a\rb\nc\td", "a\\rb\\nc\\td", 10},
    {"Delete", "a\x7f", "a\\x7f", 5},
    {"ControlAboveAscii", "a\xc2\x9b", "a\\u009b", 7},
    {"LoneByteAnEightBitTerminalTakesForAControl", "a\x9b", "a\\x9b", 5},
    {"LatinOneLetterStays", "caf\xe9", "caf\xe9", 4},
    {"BackslashStays", "C:\\My Games\\", "C:\\My Games\\", 12},
    {"CyrillicIsALetterAColumn", "\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0",
     "\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0", 4},
    {"EastAsianTakesTwoColumns", "\xe6\xb8\xb8\xe6\x88\x8f", "\xe6\xb8\xb8\xe6\x88\x8f", 4},
    {"CombiningMarkTakesNone", "e\xcc\x81", "e\xcc\x81", 1},
    {"ZeroWidthJoinerAndSelectorTakeNone", "a\xe2\x80\x8d\xef\xb8\x8f", "a\xe2\x80\x8d\xef\xb8\x8f",
     1},
    {"EmojiTakeTwo", "\xf0\x9f\x9a\x80\xf0\x9f\x98\x80\xe2\xad\x90",
     "\xf0\x9f\x9a\x80\xf0\x9f\x98\x80\xe2\xad\x90", 6},
    {"SkinToneTakesNone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
     2},
    {"ThaiVowelSignTakesNone", "\xe0\xb8\x81\xe0\xb8\xb4", "\xe0\xb8\x81\xe0\xb8\xb4", 1},
    // "game\u202egnp.exe" would show as "gameexe.png".
    {"RightToLeftOverride", "game\xe2\x80\xaegnp.exe", "game\\u202egnp.exe", 17},
    {"EmbeddingsAndOverrides", "\xe2\x80\xaa\xe2\x80\xad", "\\u202a\\u202d", 12},
    {"Isolates", "\xe2\x81\xa6\xe2\x81\xa9", "\\u2066\\u2069", 12},
    {"DirectionMarks", "a\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "a\\u200e\\u200f\\u061c", 19},
    {"LineAndParagraphSeparators", "a\xe2\x80\xa8\xe2\x80\xa9", "a\\u2028\\u2029", 13},
    {"NeighboursStay", "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
     "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", 4},
};

class Text : public testing::TestWithParam<TextCase> {};

TEST_P(Text, IsShownAsTextAndMeasuredByColumns) {
  const TextCase& c = GetParam();
  EXPECT_EQ(printable(c.text), c.shown);
  EXPECT_EQ(text_width(printable(c.text)), c.width);
}

INSTANTIATE_TEST_SUITE_P(Names, Text, testing::ValuesIn(text_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The marks that turn text round take no column where a terminal shows
// them as they are.
TEST(TextWidth, DirectionMarksTakeNone) {
  EXPECT_EQ(text_width("a\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c"), 1u);
}

// Bytes that are not UTF-8 are written out, so that two names never become
// one; UTF-8, U+FFFD among it, stays as it is.
TEST(Utf8KeepingBytes, WritesOutWhatIsNotUtf8) {
  EXPECT_EQ(utf8_keeping_bytes("\xe8\xe3\xf0\xe0.bmp"), "\\xe8\\xe3\\xf0\\xe0.bmp");
  EXPECT_NE(utf8_keeping_bytes("\xe8\xe3\xf0\xe0"), utf8_keeping_bytes("\xe8\xe3\xf0\xe1"));
  EXPECT_EQ(utf8_keeping_bytes("caf\xc3"), "caf\\xc3");  // cut short
  const std::string utf8 = "\xd0\xb8\xef\xbf\xbd\xf0\x9f\x98\x80 C:\\x";
  EXPECT_EQ(utf8_keeping_bytes(utf8), utf8);
}

// A name too long for its column keeps its start and its end.
TEST(Shortened, TakesOutTheMiddle) {
  // The ellipsis takes one column. Of 20 columns, 19 remain: 9 for the start and 10 for the end.
  // Of 7, the wide characters get 2 at the start and 4 at the end, as none may be split. A name of
  // exactly 11 columns stays whole at 11.
  const struct {
    std::string text;
    std::size_t columns;
    std::string shown;
  } cases[] = {
      {"game 12.bmp", 20, "game 12.bmp"},
      {"game 12.bmp", 11, "game 12.bmp"},
      {"season of the last winter/game 12.bmp", 20,
       "season of\xe2\x80\xa6"
       "ame 12.bmp"},
      {"\xe6\xb8\xb8\xe6\x88\x8f\xe6\xb8\xb8\xe6\x88\x8f\xe6\xb8\xb8\xe6\x88\x8f", 7,
       "\xe6\xb8\xb8\xe2\x80\xa6\xe6\xb8\xb8\xe6\x88\x8f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortened(c.text, c.columns), c.shown) << c.text;
    // The width is a limit, not a target: a two-column character that doesn't fit can leave a
    // column unused.
    EXPECT_LE(text_width(shortened(c.text, c.columns)), c.columns);
  }
}

}  // namespace
