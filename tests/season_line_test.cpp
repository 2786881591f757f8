// The season's line against the x87 itself: the games' values and their
// sums worked out here on the hardware, in the order the games were read,
// beside the program's valuation and summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "season/sum.h"
#include "writers/texts.h"
#include "x87_valuation.h"

namespace {

struct Played {
  Row gathered, bought, sold;
  bool unsure = false;
};

std::int32_t wrap(std::int64_t v) {
  return int32_from_bits(static_cast<std::uint32_t>(v & 0xffffffff));
}

// ((E + S*ks) + I*ki) + A*kg on the hardware, the pairs summed as 32-bit
// integers first.
long double x87_value(std::int32_t E, std::int32_t S, std::int32_t I, std::int32_t A,
                      const X87Coefficients& k) {
  long double v = x87('+', E, x87('*', S, k.ks));
  v = x87('+', v, x87('*', I, k.ki));
  return x87('+', v, x87('*', A, k.kg));
}

long double x87_row(const Row& r, const X87Coefficients& k) {
  return x87_value(r.eat, wrap(std::int64_t{r.wood} + r.stone), wrap(std::int64_t{r.iron} + r.coal),
                   r.gold, k);
}

long double x87_balance(const Row& b, const Row& s, const X87Coefficients& k) {
  return x87_value(wrap(std::int64_t{s.eat} - b.eat),
                   wrap(std::int64_t{s.wood} + s.stone - b.wood - b.stone),
                   wrap(std::int64_t{s.iron} + s.coal - b.iron - b.coal),
                   wrap(std::int64_t{s.gold} - b.gold), k);
}

// The game as the season takes it: its readings in the screen's order, all
// of them read but one, when it is unsure.
Game game_of(const Played& p, const Coefficients& k) {
  Game game;
  ScreenReading& s = game.screen;
  s.read = true;
  s.verdict = Verdict::screen;
  const Row* rows[] = {&p.gathered, &p.bought, &p.sold};
  for (int r = 0; r < 3; ++r) {
    const Row& row = *rows[r];
    const std::int32_t by_column[] = {row.wood, row.gold, row.stone, row.eat, row.iron, row.coal};
    for (int c = 0; c < 6; ++c) {
      s.readings[6 * r + c] = by_column[c];
      s.digits[6 * r + c] = 1;
    }
  }
  if (p.unsure) s.digits[0] = 0;
  value_game(game, k);
  return game;
}

// A percentage as the ratio line writes it, from the hardware's six places.
std::string x87_ratio(long double percent) {
  std::string text = x87_fixed6(percent);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + "%";
}

struct SeasonCase {
  const char* name;
  X87Coefficients k;
  std::vector<Played> games;
};

void PrintTo(const SeasonCase& c, std::ostream* os) {
  *os << c.name;
}

const Row none{0, 0, 0, 0, 0, 0};

const SeasonCase season_cases[] = {
    {"SampleAndAGameWithoutAMarket",
     {1.3L, 2.5L, 4},
     {{{1204310, 184500, 98750, 64000, 22450, 31200},
       {20000, 1200, 500, 0, 3000, 0},
       {0, 0, 250, 15000, 0, 4500}},
      {{98750, 0, 0, 0, 0, 0}, none, none}}},
    // Each game's values as the valuation makes them, in extended
    // precision: with ks 1.3, 11 wood sold for 1 bought.
    {"ExtendedPrecisionOfEachValue",
     {1.3L, 0, 0},
     {{{0, 90, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 11, 0, 0, 0, 0}},
      {{0, 7, 0, 0, 0, 0}, {0, 3, 0, 0, 0, 0}, {0, 13, 0, 0, 0, 0}},
      {{5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 7}}}},
    // An unsure game is left out, whatever it holds.
    {"UnsureGameLeftOut",
     {1.5L, 2, 4},
     {{{100, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {40, 0, 0, 0, 0, 0}},
      {{999999, 0, 0, 0, 0, 0}, {999999, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, true},
      {{200, 3, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 5, 0, 0, 0, 0}}}},
    // Totals beyond the game's 32-bit counters are added up whole.
    {"TotalsPastTwoTo31",
     {1, 1, 1},
     {{{2000000000, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {2000000000, 0, 0, 0, 0, 0}},
      {{2000000000, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2000000000, 0, 0, 0, 0, 0}}}},
    {"NoGameWithAMarket",
     {1.3L, 2.5L, 4},
     {{{98750, 0, 0, 0, 0, 0}, none, none}, {{5, 1, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, none}}},
};

class SeasonLine : public testing::TestWithParam<SeasonCase> {};

TEST_P(SeasonLine, SumsAsTheHardwareDoes) {
  const SeasonCase& c = GetParam();
  SeasonSum sum;
  int left_out = 0, counted = 0, markets = 0;
  std::int64_t g = 0, balance = 0;
  long double bought = 0, sold = 0;
  for (const Played& game : c.games) {
    sum.add(game_of(game, extended(c.k)));
    if (game.unsure) {
      ++left_out;
      continue;
    }
    ++counted;
    g += x87_count(x87_row(game.gathered, c.k));
    const long double s = x87_row(game.sold, c.k);
    if (s == 0) continue;
    ++markets;
    bought = x87('+', bought, x87_row(game.bought, c.k));
    sold = x87('+', sold, s);
    balance += x87_count(x87_balance(game.bought, game.sold, c.k));
  }
  Extended ZAQ;
  ASSERT_EQ(sum.market(ZAQ), markets > 0);
  const GameLine line = season_line(sum);
  EXPECT_EQ(line.picture, "season");
  EXPECT_EQ(line.gathered, std::to_string(g));
  EXPECT_EQ(line.mark, std::to_string(counted) + (counted == 1 ? " game" : " games") +
                           (left_out ? ", " + std::to_string(left_out) + " unsure left out" : ""));
  if (markets) {
    const long double ratio = x87('/', bought, sold);
    EXPECT_TRUE(same_bits(ZAQ, to_extended(ratio))) << to_long_double(ZAQ) << " " << ratio;
    EXPECT_EQ(line.ratio, x87_ratio(x87('*', ratio, 100)));
    EXPECT_EQ(line.balance, std::to_string(balance));
  } else {
    EXPECT_EQ(line.ratio, "no market");
    EXPECT_EQ(line.balance, "-");
  }
}

INSTANTIATE_TEST_SUITE_P(Summary, SeasonLine, testing::ValuesIn(season_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The sums are of the games' values, not of their ratios: one large game
// weighs more than a small one.
TEST(SeasonLine, WeighsEachGameByWhatItSold) {
  SeasonSum sum;
  Results big, small;
  big.market = small.market = true;
  big.bought = Extended(100), big.sold = Extended(1000);   // 10%
  small.bought = Extended(90), small.sold = Extended(10);  // 900%
  sum.add(big);
  sum.add(small);
  EXPECT_EQ(season_line(sum).ratio, "18.811881%");  // 190 / 1010, not the ratios averaged
}

}  // namespace
