// Valuation: a statistics screen's eighteen readings in food units, with the
// three coefficients. Readings and coefficients go in, results come out;
// nothing is kept and nothing is written.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "extended/wrap.h"

// The results must come out exactly as the game's players know them, which
// takes the x87 80-bit extended format for every product, sum and quotient:
// Extended, the same on every platform.
struct Coefficients {
  Extended ks, ki, kg;  // wood and stone, iron and coal, gold; food weighs 1
};

// One statistics row, by resource: the numbers the screen shows, 32-bit
// counters as the game's are.
struct Row {
  std::int32_t eat, wood, stone, iron, coal, gold;
};

// The eighteen readings by resource and row: _g gathered, _k bought at the
// market, _p sold to it.
struct Readings {
  std::int32_t wood_g, gold_g, stone_g, eat_g, iron_g, coal_g;
  std::int32_t wood_k, gold_k, stone_k, eat_k, iron_k, coal_k;
  std::int32_t wood_p, gold_p, stone_p, eat_p, iron_p, coal_p;
};

// The readings in the order the statistics screen shows them: its rows
// gathered, bought and sold, each from the left: wood, gold, stone, food,
// iron, coal; each under its own name.
constexpr int screen_readings = 18;
Readings readings_of(const std::int32_t (&screen)[screen_readings]);

struct Results {
  std::int32_t g = 0;   // the gathered total, a count of food
  bool market = false;  // whether anything of value was sold
  // With a market: the exchange ratio, bought value / sold value, and the
  // balance, sold minus bought, a count of food; and the two values.
  Extended ZAQ;
  std::int32_t Raznica = 0;
  Extended bought, sold;
};

Results value(const Readings& r, const Coefficients& k);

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
