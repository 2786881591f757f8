// Reading config.txt: the four fields, what ends them, and the warnings.
#include "valuation/config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

#include "file_io.h"
#include "tempdir.h"
#include "x87.h"

namespace {

// One row of the table below: text goes into parse_config, and the members after it are what must
// come back. Rows are filled by position, so a member added or moved here shifts the meaning of
// every row, and swapping two of the coefficients would still compile.
struct ConfigCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // A std::string, since some rows hold NUL bytes. Those rows pass the length as well: "ab\0cd 1 2
  // 3" is given as 11, and without it the text would end after "ab".
  std::string text;
  // The expected Config::name as raw bytes, with any enclosing quotes already gone.
  std::string prefix;
  // Fractions that binary cannot hold exactly need the L suffix in the table: a plain 1.3 is
  // rounded to double first and differs from 1.3L where long double is wider. A field that is
  // refused leaves itself and those after it at 0, so "p 1 1e-400 1" expects 1, 0, 0.
  long double ks, ki, kg;
  // The full text of each warning, in the order given; {} means that there must be none. With a
  // NUL in the prefix and a field missing, the one about the NUL comes first.
  Warnings warnings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConfigCase. Without it a failing row would be printed as a dump of the struct's bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

// Must stay above config_cases: objects at namespace scope in one file are initialized in order of
// definition, and the table joins this string to its messages while it is being built. It starts
// with the semicolon, so it is appended directly to the reason.
const std::string no_prefix_default = "; using an empty prefix and 0 for ks, ki and kg";

// clang-format off
const ConfigCase config_cases[] = {
    {"OneLine", "shots/ 1.5 2 4", "shots/", 1.5L, 2, 4, {}},
    {"FourLines", "shots/\n1.5\n2\n4\n", "shots/", 1.5L, 2, 4, {}},
    {"Tabs", "\tshots/\t1.5\t\t2\t4", "shots/", 1.5L, 2, 4, {}},
    {"CrLf", "shots/\r\n1.5\r\n2\r\n4\r\n", "shots/", 1.5L, 2, 4, {}},
    {"AnyWhiteSpace", "\v\f shots/\f1.5\v2\r4", "shots/", 1.5L, 2, 4, {}},
    {"WordsAfterTheLastAreIgnored", "p 1 2 3 and more 9", "p", 1, 2, 3, {}},
    {"PrefixTakenLiterally", "C:\\games\\stats\\.. 1 1 1", "C:\\games\\stats\\..", 1, 1, 1, {}},
    {"NumberFormsOfTwo", "p 2.0 +2 0.2e1", "p", 2, 2, 2, {}},
    {"MoreFormsOfTwo", "p 20e-1 2. 2E0", "p", 2, 2, 2, {}},
    {"Halves", "p .5 -0.5 -.5e0", "p", 0.5L, -0.5L, -0.5L, {}},
    {"TheExtendedValueOfOnePointThree", "p 1.3 0 0", "p", 1.3L, 0, 0, {}},
    {"NegativeZero", "p -0 1 1", "p", -0.0L, 1, 1, {}},
    {"SmallestNormalDoubleIsKept", "p 2.2250738585072014e-308 1 1", "p",
     2.2250738585072014e-308L, 1, 1, {}},
    {"BelowDouble", "p 1 1e-400 1", "p", 1, 0, 0,
     {"config.txt: ki is too small (\"1e-400\"); using 0 for ki and kg"}},
    {"BelowExtended", "p 1 1e-5000 1", "p", 1, 0, 0,
     {"config.txt: ki is too small (\"1e-5000\"); using 0 for ki and kg"}},
    {"ZeroWrittenWithAnExponent", "p 0.000e-9999 1 1", "p", 0, 1, 1, {}},
    {"SubnormalDouble", "p 1e-310 1 1", "p", 0, 0, 0,
     {"config.txt: ks is too small (\"1e-310\"); using 0 for ks, ki and kg"}},
    {"ThreeNumbersOnly", "1.5 2 4", "1.5", 2, 4, 0,
     {"config.txt has only 3 of its 4 fields (prefix ks ki kg); using 0 for kg"}},
    {"PrefixOnly", "shots/\n", "shots/", 0, 0, 0,
     {"config.txt has only 1 of its 4 fields (prefix ks ki kg); using 0 for ks, ki and kg"}},
    {"Empty", "", "", 0, 0, 0,
     {"config.txt has none of its 4 fields (prefix ks ki kg)" + no_prefix_default}},
    {"WhiteSpaceOnly", " \r\n\t ", "", 0, 0, 0,
     {"config.txt has none of its 4 fields (prefix ks ki kg)" + no_prefix_default}},
    {"ExponentWithoutDigits", "p 2e 3 4", "p", 0, 0, 0,
     {"config.txt: ks is not a number (\"2e\"); using 0 for ks, ki and kg"}},
    // The values stay as the fields are read; the message names the
    // coefficient that holds the comma.
    {"DecimalComma", "p 1,5 3 4", "p", 1, 0, 0,
     {"config.txt: ks is \"1,5\": a comma ends a number, so ks is 1 and ki and kg are 0; "
      "write 1.5"}},
    {"DecimalCommaInKi", "p 1.5 -2,25 4", "p", 1.5L, -2, 0,
     {"config.txt: ki is \"-2,25\": a comma ends a number, so ki is -2 and kg is 0; write "
      "-2.25"}},
    {"DecimalCommaInKg", "p 1.5 2 4,5", "p", 1.5L, 2, 4,
     {"config.txt: kg is \"4,5\": a comma ends a number, so kg is 4; write 4.5"}},
    // A comma that no digit follows, or after a point, is no decimal comma.
    {"CommaAfterANumber", "p 1, 3 4", "p", 1, 0, 0,
     {"config.txt: ki is not a number (\",\"); using 0 for ki and kg"}},
    {"CommaAfterAPoint", "p 1.5,3 3 4", "p", 1.5L, 0, 0,
     {"config.txt: ki is not a number (\",3\"); using 0 for ki and kg"}},
    // A number ends where it cannot go on, and the next field starts there:
    // where that reads as a number, only a warning tells.
    {"RunOnPoint", "./ 1.3.4 2.5 4", "./", 1.3L, 0.4L, 2.5L,
     {"config.txt: ks is \"1.3.4\": a number ends where a character cannot continue it, so "
      "ks is 1.3 and ki starts at \".4\"; put a space between the numbers"}},
    {"RunOnMinus", "./ 1.3-2.5 4", "./", 1.3L, -2.5L, 4,
     {"config.txt: ks is \"1.3-2.5\": a number ends where a character cannot continue it, "
      "so ks is 1.3 and ki starts at \"-2.5\"; put a space between the numbers"}},
    {"RunOnPlusInKi", "./ 1 1.3+2.5 4", "./", 1, 1.3L, 2.5L,
     {"config.txt: ki is \"1.3+2.5\": a number ends where a character cannot continue it, "
      "so ki is 1.3 and kg starts at \"+2.5\"; put a space between the numbers"}},
    {"RunOnAfterKg", "./ 1 2 4%", "./", 1, 2, 4,
     {"config.txt: kg is \"4%\": a number ends where a character cannot continue it, so kg "
      "is 4 and \"%\" after it is not read"}},
    {"RunOnIntoTheLastField", "./ 1 2.5.5", "./", 1, 2.5L, 0.5L,
     {"config.txt: ki is \"2.5.5\": a number ends where a character cannot continue it, so "
      "ki is 2.5 and kg starts at \".5\"; put a space between the numbers"}},
    {"Utf32LittleEndian", std::string("\xff\xfe\0\0.\0\0\0", 8), "\xff\xfe", 0, 0, 0,
     {"config.txt is saved as UTF-32; save it as UTF-8 or ANSI"}},
    {"Utf32BigEndian", std::string("\0\0\xfe\xff\0\0\0.", 8), "", 0, 0, 0,
     {"config.txt is saved as UTF-32; save it as UTF-8 or ANSI"}},
    {"Utf16", std::string("\xff\xfe.\0/\0", 6), "\xff\xfe.", 0, 0, 0,
     {"config.txt is saved as UTF-16 (Notepad's \"Unicode\"); save it as UTF-8 or ANSI"}},
    {"Word", "p 1 2 many", "p", 1, 2, 0,
     {"config.txt: kg is not a number (\"many\"); using 0 for kg"}},
    {"NotANumber", "p nan 1 1", "p", 0, 0, 0,
     {"config.txt: ks is not a number (\"nan\"); using 0 for ks, ki and kg"}},
    {"Infinity", "p 1 inf 1", "p", 1, 0, 0,
     {"config.txt: ki is not a number (\"inf\"); using 0 for ki and kg"}},
    {"HexIsZeroThenAWord", "p 0x10 1 1", "p", 0, 0, 0,
     {"config.txt: ki is not a number (\"x10\"); using 0 for ki and kg"}},
    {"BeyondDouble", "p 1 1e400 1", "p", 1, 0, 0,
     {"config.txt: ki is too large (\"1e400\"); using 0 for ki and kg"}},
    {"NegativeBeyondDouble", "p -1e309 1 1", "p", 0, 0, 0,
     {"config.txt: ks is too large (\"-1e309\"); using 0 for ks, ki and kg"}},
    {"BeyondExtended", "p 1 1 1e5000", "p", 1, 1, 0,
     {"config.txt: kg is too large (\"1e5000\"); using 0 for kg"}},
    {"CtrlZEndsTheText", "p 1 2\x1a 3", "p", 1, 2, 0,
     {"config.txt has only 3 of its 4 fields (prefix ks ki kg); using 0 for kg"}},
    {"CtrlZAfterTheFields", "p 1 2 3\r\n\x1a\x01\x02", "p", 1, 2, 3, {}},
    // Control characters and bytes that are not UTF-8 are escaped; a quote
    // and a backslash are shown as they were typed.
    {"GarbageIsShownEscapedAndShort", "p \x01\xff\"\\abcdefghijklmnopqrstuvwxyz", "p", 0, 0, 0,
     {"config.txt: ks is not a number (\"\\x01\\xff\"\\abcdefghijklmnop...\"); "
      "using 0 for ks, ki and kg"}},
    {"BackslashIsShownAsTyped", "My Games\\ 1.3 2.5 4", "My", 0, 0, 0,
     {"config.txt: ks is not a number (\"Games\\\"); using 0 for ks, ki and kg"}},
    {"CyrillicIsShownAsTyped", "p \xd0\xb8\xd0\xb3 1 2", "p", 0, 0, 0,
     {"config.txt: ks is not a number (\"\xd0\xb8\xd0\xb3\"); using 0 for ks, ki and kg"}},
    // A prefix in quotes may hold spaces; a final backslash stays one.
    {"QuotedPrefixHoldsSpaces", "\"C:\\My Games\\Screens\\\" 1.3 2.5 4", "C:\\My Games\\Screens\\",
     1.3L, 2.5L, 4, {}},
    {"QuotedPrefixOnFourLines", "\"My Games/\"\r\n1.5\r\n2\r\n4\r\n", "My Games/", 1.5L, 2, 4, {}},
    {"EmptyQuotedPrefix", "\"\" 1 2 3", "", 1, 2, 3, {}},
    // Without its closing quote on the line, the field is a word, as ever.
    {"UnclosedQuoteIsAWord", "\"My Games\\ 1 2 3", "\"My", 0, 0, 0,
     {"config.txt: ks is not a number (\"Games\\\"); using 0 for ks, ki and kg"}},
    {"NulInThePrefix", std::string("ab\0cd 1 2 3", 11), "ab", 1, 2, 3,
     {"config.txt: the prefix holds a NUL byte; using \"ab\" before it"}},
    {"NulInThePrefixAndAFieldMissing", std::string("\xff\0\x01 1 2", 7), "\xff", 1, 2, 0,
     {"config.txt: the prefix holds a NUL byte; using \"\\xff\" before it",
      "config.txt has only 3 of its 4 fields (prefix ks ki kg); using 0 for kg"}},
};
// clang-format on

class Parse : public testing::TestWithParam<ConfigCase> {};

// Runs once for each row. The checks are EXPECT and not ASSERT, so a wrong warning does not hide a
// wrong value: one run shows everything that differs in a row.
TEST_P(Parse, ReadsTheFields) {
  const ConfigCase& c = GetParam();
  const Config got = parse_config(c.text);
  // Compared whole, so a row with {} also fails when a warning turns up that it does not expect.
  EXPECT_EQ(got.warnings, c.warnings);
  // Not a column of the table: no row has a prefix long enough to set it.
  EXPECT_FALSE(got.prefix_too_long);
  // An empty name is not by itself a failure: "\"\" 1 2 3" gives an empty prefix and still reads
  // 1, 2 and 3, while an empty text gives an empty prefix and three zeros.
  EXPECT_EQ(got.name, c.prefix);
  const Coefficients& k = got.k;
  // Exact comparisons: the values are the stream's correctly rounded ones.
  EXPECT_EQ(to_long_double(k.ks), c.ks);
  // In the run-on rows this is the rest of the field before: "./ 1.3.4 2.5 4" gives ks 1.3, ki 0.4
  // and kg 2.5, and the 4 is left over as a fifth field.
  EXPECT_EQ(to_long_double(k.ki), c.ki);
  // The last field suffers from any fault before it: in "p 0x10 1 1" ks reads the 0, ki starts at
  // "x10" and is refused, and kg is 0 although a good 1 follows.
  EXPECT_EQ(to_long_double(k.kg), c.kg);
  // Since -0.0 == 0.0, the comparison above cannot tell the two apart; only the sign bit shows
  // that "-0" keeps its minus. It also shows that the refused "-1e309" leaves a plain 0 and not a
  // negative one.
  EXPECT_EQ(std::signbit(to_long_double(k.ks)), std::signbit(c.ks));
}

// The function returns each row's name, which gives tests such as
// Texts/Parse.ReadsTheFields/OneLine. By default they would be numbered, and a row put in the
// middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(Texts, Parse, testing::ValuesIn(config_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The way through a real file; the details of the format are left to the Parse rows.
TEST(ReadConfig, ReadsTheFile) {
  TempDir dir;
  // The doubled backslash is a single one in the file, so the prefix ends in a backslash right
  // before the space and must keep it.
  write_file(dir / "config.txt", "shots\\ 1.25 2 3\r\n");
  const Config got = read_config(dir / "config.txt", "config.txt");
  EXPECT_EQ(got.warnings, Warnings{});
  EXPECT_EQ(got.name, "shots\\");
  // 1.25 is exact in binary, so this value depends on no rounding.
  EXPECT_EQ(to_long_double(got.k.ks), 1.25L);
  EXPECT_EQ(to_long_double(got.k.kg), 3);
}

// Nothing is written into the new directory, so opening fails. The result is still a complete
// Config, with the defaults that the warning names.
TEST(ReadConfig, MissingFileIsWarnedAbout) {
  TempDir dir;
  // The first argument is the path to open, the second the name that messages show: the warning
  // expected below says config.txt and not the temporary directory's path.
  const Config got = read_config(dir / "config.txt", "config.txt");
  EXPECT_EQ(got.warnings,
            Warnings{"cannot open config.txt: No such file or directory" + no_prefix_default});
  EXPECT_EQ(got.name, "");
  EXPECT_EQ(to_long_double(got.k.ks), 0);
  EXPECT_EQ(to_long_double(got.k.kg), 0);
}

// A directory stands where the file should be. On Linux it can be opened for reading and only the
// read fails, which is why the message says "cannot read" and not "cannot open" as for a missing
// file.
TEST(ReadConfig, UnreadableFileIsWarnedAbout) {
  TempDir dir;
  // Kept as a string because it is used three times: to make the directory, as both arguments of
  // read_config, and inside the expected message.
  const std::string path = dir / "config.txt";
  std::filesystem::create_directory(path);
  // With the path as the display name too, the warning must repeat it in full.
  const Config got = read_config(path, path);
  EXPECT_EQ(got.warnings, Warnings{"cannot read " + path + ": Is a directory" + no_prefix_default});
}

// A coefficient typed on its own, as the page takes it: the whole text must
// be a number that config.txt would take.
TEST(CheckCoefficient, TakesWhatConfigTakes) {
  // Stricter than the fields of a file: "1,3" and "1.3abc" are refused outright, where
  // parse_config would take the number at their start and warn, and " 1.3" fails for the leading
  // space that a file may have. The limits are the same: 1e-310 is below the smallest normal
  // double and refused, while 1.7e308 is still under the largest, about 1.797e308.
  const struct {
    const char* text;
    // Too large and too small share out_of_range here, while the warnings for a file tell them
    // apart.
    Typed expected;
  } cases[] = {
      {"1.3", Typed::number},          {"2", Typed::number},
      {".5", Typed::number},           {"-0.5", Typed::number},
      {"2e-1", Typed::number},         {"0", Typed::number},
      {"1,3", Typed::not_a_number},    {"", Typed::not_a_number},
      {"1.3abc", Typed::not_a_number}, {" 1.3", Typed::not_a_number},
      {"2e", Typed::not_a_number},     {"nan", Typed::not_a_number},
      {"1e400", Typed::out_of_range},  {"1e-400", Typed::out_of_range},
      {"1e-310", Typed::out_of_range}, {"1.7e308", Typed::number},
  };
  for (const auto& c : cases) {
    // Adds the text to any failure in this pass of the loop; otherwise all rows would fail at the
    // same line with nothing to say which one it was.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(check_coefficient(c.text), c.expected);
  }
}

}  // namespace
