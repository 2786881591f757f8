// What a season's results say, as every output writes them: counts, the
// ratio as a percentage, a game's result lines, its line in the summary
// and the season's, the folders' count lines, and the columns of a table
// of games.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extended/extended.h"
#include "picture/screen_reading.h"
#include "season/game.h"
#include "season/sum.h"
#include "season/tally.h"

// ---- Numbers -----------------------------------------------------------------

// Writes a count with a "." after the millions to the end of out.
void myout(std::int32_t a, std::string& out);

// A percentage with at most six decimals, trailing zeros dropped.
std::string ratio_text(Extended percent);

// The exchange ratio, a fraction, as that percentage: ZAQ * 100.
std::string percent_text(Extended ZAQ);

// ---- A game ------------------------------------------------------------------

// The result lines, each with its line ends.
std::string gathered_lines(std::int32_t g);
std::string no_market_line();
std::string market_lines(Extended ZAQ, std::int32_t Raznica);
// All of them for a game: the gathered lines, then the market's or the
// no-market line.
std::string result_lines(const Results& results);

// A game's line in the summary of a season: its picture, its results as
// numbers a column holds (whole counts, the ratio as the ratio line writes
// it), "no market" and "-" without a market, and a mark after them:
// "unsure" for a game with a cell not read or doubtful.
struct GameLine {
  std::string picture, gathered, ratio, balance, mark;
};
GameLine game_line(const std::string& picture, const Results& results, bool unsure = false);
// A game's, by its name: a folder's games as they stand in it.
GameLine game_line(const Game& game);

// A picture's message as standard error shows it: "zaq: " and the message.
std::string shown_message(const std::string& message);

// A game of the same numbers as an earlier one, left out of a table with
// a row a game: "zaq: game5 copy.bmp: the same game as game5.bmp, counted once".
std::string copy_note(const Game& game);

// A game counted in the place of an earlier picture of it: "zaq: clean.bmp:
// counted instead of the unsure pointer.bmp, the same game"; and the same
// without the name before it.
std::string replace_note(const Game& game);
std::string replace_field(const Game& game);

// Whether ks, ki and kg are all 0, and what is said of it then.
bool only_food(const Coefficients& k);
std::string only_food_valued();
// What a copy's row says where a table has a row a game, as
// copy_note without the name before it.
std::string copy_field(const Game& game);

// The season's line: "season", the totals of the games it counts, and how
// many it counts and how many unsure ones it leaves out.
GameLine season_line(const SeasonSum& sum);

// ---- The season's folders ----------------------------------------------------

// How many statistics screens were read, how many were damaged and how many
// other files passed over; and the files passed over, grouped by why, with
// their names (empty when there are none).
std::string count_line(const Tally& tally);
std::string passed_line(const Tally& tally);

// ---- A table of games --------------------------------------------------------

// The names of the columns: the picture, the 18 readings in the cell table's
// order, the results and the messages.
std::vector<std::string> table_columns();

// The picture's warnings or error without "zaq: ", joined by "; ", after
// "unsure" for a game with a cell not read or doubtful; and a game's, where
// it says too that it is counted in an earlier picture's place.
std::string message_field(const ScreenReading& screen);
std::string message_field(const Game& game);
