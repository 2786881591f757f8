// Names as a player types, drags and quotes them at the prompt: a name with
// spaces, one in quotes, a full path, a path dragged into the window in
// quotes; and a first word that names a file keeps today's reading, even
// beside a longer name that names one too. "@FULL:p@" is the full path of
// p in the run's folder (e2e.cpp).
#include <string>

#include "e2e.h"
#include "fixture.h"

namespace {

const std::string config = "./ 1.5 2 4";
const std::string no_market_results = gathered("1.279956") + "No market game\n";

const RunCase typed_cases[] = {
    {"NameWithSpaces",
     config,
     {{"Screenshot 7.bmp", screenshot()}},
     "Screenshot 7\n",
     dialogue("./", "./Screenshot 7.bmp", game_results),
     "",
     0},
    {"NameWithSpacesAndItsExtension",
     config,
     {{"Screenshot 7.png", screenshot_png()}},
     "  Screenshot 7.png \r\n",
     dialogue("./", "./Screenshot 7.png", game_results),
     "",
     0},
    {"QuotedName",
     config,
     {{"Screenshot 7.bmp", screenshot()}},
     "\"Screenshot 7\"\n",
     dialogue("./", "./Screenshot 7.bmp", game_results),
     "",
     0},
    {"FullPath",
     config,
     {{"shots/game5.bmp", screenshot()}},
     "@FULL:shots/game5.bmp@\n",
     dialogue("./", "@FULL:shots/game5.bmp@", game_results),
     "",
     0},
    {"FullPathWithoutItsExtension",
     config,
     {{"shots/game5.bmp", screenshot()}},
     "@FULL:shots/game5@\n",
     dialogue("./", "@FULL:shots/game5.bmp@", game_results),
     "",
     0},
    {"DraggedPathInQuotes",
     config,
     {{"My Games/game 5.bmp", screenshot()}},
     "\"@FULL:My Games/game 5.bmp@\"\n",
     dialogue("./", "@FULL:My Games/game 5.bmp@", game_results),
     "",
     0},
    // As a Linux terminal pastes a file dropped on it, and PowerShell a
    // path: in single quotes.
    {"PastedPathInSingleQuotes",
     config,
     {{"My Games/game 5.bmp", screenshot()}},
     "'@FULL:My Games/game 5.bmp@' \n",
     dialogue("./", "@FULL:My Games/game 5.bmp@", game_results),
     "",
     0},
    {"FirstWordThatNamesAFileKeepsItsReading",
     config,
     {{"stats.bmp", screenshot()},
      {"stats extra.bmp", screenshot({game.gathered, game.bought, {}})}},
     "stats extra\n",
     dialogue("./", "./stats.bmp", game_results),
     "",
     0},
    {"QuotedPrefixHoldsSpaces",
     "\"shots dir/\" 1.5 2 4\r\n",
     {{"shots dir/stats.bmp", screenshot({game.gathered, game.bought, {}})}},
     "stats\n",
     dialogue("shots dir/", "shots dir/stats.bmp", no_market_results),
     "",
     0},
};

INSTANTIATE_TEST_SUITE_P(Typed, Run, testing::ValuesIn(typed_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Elsewhere than Windows a terminal pastes a name's spaces escaped, and a
// quote in it ended, escaped and begun again; on Windows a backslash ends a
// folder's name, as the player types it.
TEST(Typed, AsALinuxTerminalPastesThem) {
  if (windows_run()) {
    check_run({"BackslashEndsAFolder",
               config,
               {{"shots/game 5.bmp", screenshot()}},
               "shots\\game 5\n",
               dialogue("./", "./shots\\game 5.bmp", game_results),
               "",
               0});
    return;
  }
  const RunCase cases[] = {
      {"EscapedSpaces",
       config,
       {{"My Games/no market 1.bmp", screenshot()}},
       "@FULL:My\\ Games/no\\ market\\ 1.bmp@\n",
       dialogue("./", "@FULL:My Games/no market 1.bmp@", game_results),
       "",
       0},
      {"QuoteInSingleQuotes",
       config,
       {{"it's 5.bmp", screenshot()}},
       "'@FULL:it'\\''s 5.bmp@'\n",
       dialogue("./", "@FULL:it's 5.bmp@", game_results),
       "",
       0},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    check_run(c);
  }
}

}  // namespace
