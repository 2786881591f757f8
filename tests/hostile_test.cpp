// Runs with broken pictures, odd names and hostile config.txt files: each
// ends with its fixed output, never a crash, a hang or an undefined number.
#include <cstdint>
#include <string>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"
#include "valuation/config.h"

namespace {

std::string patched(std::size_t at, std::uint32_t value) {
  std::string f = screenshot().str();
  put_le32(f, at, value);
  return f;
}

// The food cells of each row, in the plain font, with the file cut after
// storage row 674: the gathered row keeps its five lowest lines.
std::string cut_inside_the_gathered_row() {
  const std::string f =
      statistics_screen({{"7", "", "", "1313"}, {"", "", "", "2"}, {"", "", "", "5"}}).file();
  return f.substr(0, 1078 + 675 * 1024);
}

const std::string config = "./ 1.5 2 4";
const std::string not_the_game =
    " pixels, not the game's 1024x768; save the whole screen with the game's own key, at "
    "1024x768, neither cut nor scaled\n";

const std::string long_prefix = "./" + std::string(3993, 'x');  // with "p.bmp", 4000 characters
const std::string long_name(100000, 'n');
const std::string russian = "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80";
const std::string elf(
    "\x7f"
    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0",
    24);
const std::string megabyte = config + "\n" + std::string(1 << 20, 'z');

std::string coefficient(const std::string& field, const std::string& found, const char* why) {
  return "zaq: config.txt: " + field + why + "(\"" + found + "\"); using 0 for " +
         (field == "ks" ? "ks, ki and kg" : "ki and kg") + "\n";
}

std::string png_with_its_data_broken() {
  std::string broken = screenshot_png();
  for (std::size_t i = 100; i < 140; ++i) broken[i] = static_cast<char>(~broken[i]);
  return with_sums_made_again(broken);
}

const std::string damaged_png = ": save the screenshot again\n";
const std::string cut_short = "zaq: ./p.bmp is cut short: save the screenshot again\n";
const std::string inside_headers =
    "zaq: ./p.bmp is a damaged BMP (its pixels would start inside its header): save the "
    "screenshot again\n";

const RunCase hostile_cases[] = {
    {"PngCutShort",
     config,
     {made("p.bmp",
           [] {
             const std::string whole = screenshot_png();
             return whole.substr(0, whole.size() / 3);
           })},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     cut_short,
     1},
    {"PngOfTheSignatureAlone",
     config,
     {{"p.bmp", png_signature()}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     cut_short,
     1},
    {"PngWithItsDataBroken",
     config,
     {made("p.bmp", png_with_its_data_broken)},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is a damaged PNG (Corrupt PNG)" + damaged_png,
     1},
    {"PngClaimingAHundredThousandSquare",
     config,
     {{"p.bmp", png_claiming(100000, 100000, 2, zlib(std::string(1000, '\0')))}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is 100000x100000 pixels; ZAQ decodes at most 16384 a side\n",
     1},
    {"EmptyPicture",
     config,
     {{"p.bmp", ""}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp is empty\n",
     1},
    {"PictureOf29Bytes",
     config,
     {{"p.bmp", screenshot().str().substr(0, 29)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     cut_short,
     1},
    // Its pixels would start past its end.
    {"OffsetPastTheEnd",
     config,
     {{"p.bmp", patched(offset_at, 4000000)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     cut_short,
     1},
    // Pixels said to start inside the palette would read it as lines.
    {"OffsetInsideThePalette",
     config,
     {{"p.bmp", patched(offset_at, 1046)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     inside_headers,
     1},
    {"OffsetInsideTheHeader",
     config,
     {{"p.bmp", patched(offset_at, 0)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     inside_headers,
     1},
    {"TrueColourOffsetInsideTheHeader",
     config,
     {made("p.bmp",
           [] {
             std::string f = truecolour_bmp(screenshot_bitmap(), 24);
             put_le32(f, offset_at, 12);
             return f;
           })},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     inside_headers,
     1},
    // A coefficient run on into what follows it: read as the fields are,
    // and said.
    {"CoefficientRunOn",
     "./ 1.5 2 4.0.5",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "zaq: config.txt: kg is \"4.0.5\": a number ends where a character cannot continue it, so kg "
     "is 4.0 and \".5\" after it is not read\n",
     0},
    // Lines 0 bytes apart: every row reads the bottom line, which is blank.
    {"WidthZero",
     config,
     {{"p.bmp", patched(width_at, 0)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp: no number in any of the 18 cells: it is 0x768" + not_the_game,
     1},
    // Rounded up to a multiple of 4 in 32 bits, the line length wraps to 0.
    {"WidthOfAllOnes",
     config,
     {{"p.bmp", patched(width_at, 4294967295u)}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: ./p.bmp: no number in any of the 18 cells: it is 4294967295x768" + not_the_game,
     1},
    {"LowestHeight",
     config,
     {{"p.bmp", patched(height_at, 0x80000000u)}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    // No result from lines that are not in the file.
    {"PixelDataEndsInsideACell",
     "./ 1 1 1",
     {{"p.bmp", cut_inside_the_gathered_row()}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     cut_short,
     1},
    // The same words on Windows, where a folder cannot even be opened.
    {"FolderNamedLikeThePicture",
     config,
     {{"p.bmp", "", true}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: cannot read ./p.bmp: Is a directory\n",
     1},
    {"PathOf4000Characters",
     long_prefix,
     {},
     "p\n",
     dialogue(long_prefix, long_prefix + "p.bmp", ""),
     "zaq: config.txt has only 1 of its 4 fields (prefix ks ki kg); using 0 for ks, ki and kg\n"
     "zaq: cannot open " +
         long_prefix + "p.bmp: File name too long\n",
     1,
     "zaq: config.txt has only 1 of its 4 fields (prefix ks ki kg); using 0 for ks, ki and kg\n"
     "zaq: cannot open " +
         long_prefix + "p.bmp: No such file or directory\n"},
    // The file system ends a path at a NUL byte; so does the typed name.
    {"NulInTheTypedName",
     config,
     {{"p.bmp", screenshot()}},
     std::string("p\0junk\n", 7),
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    {"NonAsciiName",
     config,
     {},
     russian + "\n",
     dialogue("./", "./" + russian + ".bmp", ""),
     "zaq: cannot open ./" + russian + ".bmp: No such file or directory\n",
     1},
    {"TypedLineOf100000Bytes",
     config,
     {},
     long_name + "\n",
     dialogue("./", "./" + long_name + ".bmp", ""),
     "zaq: cannot open ./" + long_name + ".bmp: File name too long\n",
     1,
     "zaq: cannot open ./" + long_name + ".bmp: No such file or directory\n"},
    // A program saved as config.txt: no white space, so all of it is the
    // prefix, up to its first NUL byte.
    // The prefix's control characters reach the terminal escaped.
    {"BinaryConfig",
     elf,
     {},
     "p\n",
     dialogue("\\x7fELF\\x02\\x01\\x01", "\\x7fELF\\x02\\x01\\x01p.bmp", ""),
     "zaq: config.txt: the prefix holds a NUL byte; using \"\\x7fELF\\x02\\x01\\x01\" before it\n"
     "zaq: config.txt has only 1 of its 4 fields (prefix ks ki kg); using 0 for ks, ki and kg\n"
     "zaq: cannot open \\x7fELF\\x02\\x01\\x01p.bmp: No such file or directory\n",
     1,
     // Control characters are not allowed in Windows file names.
     "zaq: config.txt: the prefix holds a NUL byte; using \"\\x7fELF\\x02\\x01\\x01\" before it\n"
     "zaq: config.txt has only 1 of its 4 fields (prefix ks ki kg); using 0 for ks, ki and kg\n"
     "zaq: cannot open \\x7fELF\\x02\\x01\\x01p.bmp: Invalid argument\n"},
    {"ConfigOfAMegabyte",
     megabyte,
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    {"NulInThePrefix",
     std::string("./\0junk 1.5 2 4", 15),
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "zaq: config.txt: the prefix holds a NUL byte; using \"./\" before it\n",
     0},
    {"CoefficientBeyondDouble",
     "./ 1e400 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", food_alone),
     coefficient("ks", "1e400", " is too large "),
     0},
    {"CoefficientBelowDouble",
     "./ 1e-400 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", food_alone),
     coefficient("ks", "1e-400", " is too small "),
     0},
    {"NegativeZeroCoefficient",
     "./ -0 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", market("1.247921", "38", "310")),
     "",
     0},
    {"NanCoefficient",
     "./ nan 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", food_alone),
     coefficient("ks", "nan", " is not a number "),
     0},
    {"InfCoefficient",
     "./ inf 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", food_alone),
     coefficient("ks", "inf", " is not a number "),
     0},
    {"HexCoefficient",
     "./ 0x10 2 4",
     {{"p.bmp", screenshot()}},
     "p\n",
     dialogue("./", "./p.bmp", food_alone),
     coefficient("ki", "x10", " is not a number "),
     0},
};

// Nothing waits: a FIFO that nothing writes to is read as empty, or, as the
// picture, refused.
const RunCase fifo_cases[] = {
    {"ConfigThatIsAFifo",
     std::nullopt,
     {{"config.txt", "", false, "", 0, true}, {"p.bmp", screenshot()}},
     "p\n",
     dialogue("", "p.bmp", food_alone),
     "zaq: config.txt has none of its 4 fields (prefix ks ki kg); using an empty prefix and 0 for "
     "ks, ki and kg\n",
     0},
    {"PictureThatIsAFifo",
     config,
     {{"p.bmp", "", false, "", 0, true}},
     "p\n",
     dialogue("./", "./p.bmp", ""),
     "zaq: cannot read ./p.bmp: not a regular file\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Fifo, Run, testing::ValuesIn(fifo_cases),
                         [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(Hostile, Run, testing::ValuesIn(hostile_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Inputs of any size end the run normally, in a little memory: what follows
// config.txt's fourth field is not read, and a name too long for any path
// is refused unread.
constexpr long memory_limit_mib = 200;

RunCase bounded(RunCase c) {
  c.memory_limit_mib = memory_limit_mib;
  return c;
}

RunCase typed_from(const std::string& path, RunCase c) {
  c.input_file = path;
  return c;
}

const std::string at_bound(longest_name, 'n');
const std::string beyond_bound(longest_name + 1, 'n');
const std::string refused_name = "zaq: the typed name is longer than 1048576 bytes\n";

const RunCase bounded_cases[] = {
    bounded({"ConfigOfAGibibyte",
             std::nullopt,
             {{"config.txt", config, false, "", std::uint64_t{1} << 30}, {"p.bmp", screenshot()}},
             "p\n",
             dialogue("./", "./p.bmp", game_results),
             "",
             0}),
    // No white space ever: the prefix would never end.
    bounded({"ConfigThatIsEndless",
             std::nullopt,
             {{"config.txt", "", false, "/dev/zero"}},
             "p\n",
             opening() + closing(),
             "zaq: config.txt: the prefix is longer than 1048576 bytes\n",
             1}),
    bounded({"CoefficientBeyondTheBound",
             "./ " + std::string(2 * longest_name, '1') + " 2 4",
             {{"p.bmp", screenshot()}},
             "p\n",
             dialogue("./", "./p.bmp", food_alone),
             coefficient("ks", "11111111111111111111...", " is too long "),
             0}),
    bounded({"TypedNameAtTheBound",
             config,
             {},
             at_bound + "\n",
             dialogue("./", "./" + at_bound + ".bmp", ""),
             "zaq: cannot open ./" + at_bound + ".bmp: File name too long\n",
             1,
             "zaq: cannot open ./" + at_bound + ".bmp: No such file or directory\n"}),
    // White space counts toward the bound of what follows it.
    bounded({"WhiteSpaceBeforeTheTypedNameBeyondTheBound",
             config,
             {},
             std::string(2 * longest_name, ' ') + "p\n",
             opening() + "Enter name of bmp-file ./" + closing(),
             refused_name,
             1}),
    bounded({"WhiteSpaceBeforeACoefficientBeyondTheBound",
             "./ 1.5" + std::string(2 * longest_name, '\n') + "2 4",
             {{"p.bmp", screenshot()}},
             "p\n",
             dialogue("./", "./p.bmp", market("1.266602", "47.368421", "500")),
             "zaq: config.txt: ki is too long (more than 1048576 bytes of white space before it); "
             "using 0 for ki and kg\n",
             0}),
    bounded({"WhiteSpaceBeforeThePrefixBeyondTheBound",
             std::string(2 * longest_name, '\t') + "./ 1.5 2 4",
             {},
             "p\n",
             opening() + closing(),
             "zaq: config.txt holds no prefix: its first 1048576 bytes are white space\n",
             1}),
    bounded({"WhiteSpaceAloneBeyondTheBound",
             std::string(2 * longest_name, ' '),
             {},
             "p\n",
             opening() + closing(),
             "zaq: config.txt holds no prefix: its first 1048576 bytes are white space\n",
             1}),
    // However the digits go on, an exponent after them included.
    bounded({"CoefficientWithAnExponentBeyondTheBound",
             "./ " + std::string(longest_name - 1, '1') + "e 2 4",
             {{"p.bmp", screenshot()}},
             "p\n",
             dialogue("./", "./p.bmp", food_alone),
             coefficient("ks", "11111111111111111111...", " is too long "),
             0}),
    bounded({"TypedNameBeyondTheBound",
             config,
             {},
             beyond_bound + "\n",
             opening() + "Enter name of bmp-file ./" + closing(),
             refused_name,
             1}),
    // A picture of 1024x768 whose data unpack to 1 GiB.
    bounded({"ZlibBomb",
             config,
             {made("p.bmp",
                   [] { return png_claiming(1024, 768, 2, zlib_bomb(std::uint64_t{1} << 30)); })},
             "p\n",
             dialogue("./", "./p.bmp", ""),
             "zaq: ./p.bmp is a damaged PNG (it holds far more data than its pixels need)" +
                 damaged_png,
             1}),
    bounded(typed_from("/dev/zero", {"EndlessTypedName",
                                     config,
                                     {},
                                     "",
                                     opening() + "Enter name of bmp-file ./" + closing(),
                                     refused_name,
                                     1})),
};

INSTANTIATE_TEST_SUITE_P(Bounded, Run, testing::ValuesIn(bounded_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
