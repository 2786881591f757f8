// Valuation and report: values the readings in food units with the three
// coefficients and writes the result lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extended/extended.h"
#include "picture/reading.h"

// The results must come out exactly as the game's players know them, which
// takes the x87 80-bit extended format for every product, sum and quotient:
// Extended, the same on every platform.
struct Coefficients {
  Extended ks, ki, kg;  // wood and stone, iron and coal, gold; food weighs 1
};

// One statistics row, by resource.
struct Row {
  Reading eat, wood, stone, iron, coal, gold;
};

// ((E + S*ks) + I*ki) + A*kg, each step rounded to extended precision.
Extended food_value(std::int32_t E, std::int32_t S, std::int32_t I, std::int32_t A,
                    const Coefficients& k);

// Truncates toward zero and keeps the low 32 bits of the integer; 0 for a
// value that is not finite.
std::int32_t to_count(Extended value);

// The gathered row's food value, as a count.
std::int32_t gathered_total(const Row& gathered, const Coefficients& k);

// False when nothing of value was sold: no market. Otherwise sets the
// exchange ratio (bought value / sold value) and the balance count (sold
// minus bought).
bool value_market(const Row& bought, const Row& sold, const Coefficients& k, Extended& ZAQ,
                  std::int32_t& Raznica);

// Writes a count with a "." after the millions to the end of out.
void myout(std::int32_t a, std::string& out);

// A percentage with at most six decimals, trailing zeros dropped.
std::string ratio_text(Extended percent);

// The result lines, each with its line ends.
std::string gathered_lines(std::int32_t g);
std::string no_market_line();
std::string market_lines(Extended ZAQ, std::int32_t Raznica);

// The eighteen readings as the statistics screen shows them, a line for
// each of the rows gathered, bought and sold under a line of the resources;
// `screen` holds them row by row, each row from the left: wood, gold,
// stone, food, iron, coal. A cell in which no digit was found shows "?":
// its 0 was not read.
std::string readings_table(const Reading (&screen)[18], const int (&digits)[18]);

// A game's line in the summary of a season: its picture, and its results as
// the result lines write them; "no market" and "-" without a market.
struct GameLine {
  std::string picture, gathered, ratio, balance;
};
GameLine game_line(const std::string& picture, std::int32_t g, bool market, Extended ZAQ,
                   std::int32_t Raznica);

// The summary of two games or more: a header and a line for each, the
// picture's name to the left and the results to the right of their columns.
std::string summary_table(const std::vector<GameLine>& games);

// A field of a CSV line, quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text);

// A text field of a CSV line, a name or a message, as a spreadsheet is to
// show it: "'" before a start that it would take for a formula (= + - @, a
// tab or a carriage return), and each byte that is not UTF-8 as U+FFFD, so
// that the file stays UTF-8.
std::string csv_text(const std::string& text);
