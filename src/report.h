// The report as the console shows it: the result lines, the readings
// table, and a season's summary and count line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extended/extended.h"
#include "picture/reading.h"
#include "tally.h"
#include "valuation.h"

// Writes a count with a "." after the millions to the end of out.
void myout(std::int32_t a, std::string& out);

// A percentage with at most six decimals, trailing zeros dropped.
std::string ratio_text(Extended percent);

// The result lines, each with its line ends.
std::string gathered_lines(std::int32_t g);
std::string no_market_line();
std::string market_lines(Extended ZAQ, std::int32_t Raznica);
// All of them for a game: the gathered lines, then the market's or the
// no-market line.
std::string result_lines(const Results& results);

// The eighteen readings as the statistics screen shows them, a line for
// each of the rows gathered, bought and sold under a line of the resources;
// the readings stand row by row, each row from the left: wood, gold,
// stone, food, iron, coal. A cell in which no digit was found shows "?":
// its 0 was not read.
// A cell whose number has ink beside it that is no digit of the game's
// font shows it with a "?" after it: "565?".
std::string readings_table(const ScreenReading& screen);

// A game's line in the summary of a season: its picture, its results as
// numbers a column holds (whole counts, the ratio as the ratio line writes
// it), "no market" and "-" without a market, and a mark after them:
// "unsure" for a game with a cell not read or doubtful.
struct GameLine {
  std::string picture, gathered, ratio, balance, mark;
};
GameLine game_line(const std::string& picture, const Results& results, bool unsure = false);

// The season's line: "season", the totals of the games it counts, and how
// many it counts and how many unsure ones it leaves out.
GameLine season_line(const Totals& totals, int left_out);

// The season's games as they are read: an unsure game's results may be off,
// so it is left out of the totals, and counted; a picture not read is no
// game.
struct SeasonSum {
  Totals totals;  // in the order the games were read
  int left_out = 0;
  void add(const Valued& picture);
  GameLine line() const { return season_line(totals, left_out); }
};

// The summary of two games or more: a header and a line for each, the
// picture's name to the left and the results to the right of their columns,
// the marks after them, and the season's line last.
std::string summary_table(const std::vector<GameLine>& games, const GameLine& season);

// After a season's folders: how many statistics screens were read, how many
// were damaged and how many other files passed over; and the files passed
// over, grouped by why, with their names (empty when there are none).
std::string count_line(const Tally& tally);
std::string passed_line(const Tally& tally);
