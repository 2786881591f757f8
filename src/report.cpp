// Valuation and report.
#include "report.h"

#include <cmath>
#include <cstdio>

// ---- Valuation -------------------------------------------------------------

long double food_value(std::int32_t E, std::int32_t S, std::int32_t I, std::int32_t A,
                       const Coefficients& k) {
  long double v = E + S * k.ks;
  v = v + I * k.ki;
  return v + A * k.kg;
}

namespace {

// Wood and stone are summed as integers before they are weighted, and so are
// iron and coal.
long double row_value(const Row& row, const Coefficients& k) {
  return food_value(row.eat, add32(row.wood, row.stone), add32(row.iron, row.coal), row.gold, k);
}

// Subtracting before weighting keeps the balance exact where the difference
// of two rounded values would not be.
long double balance_value(const Row& bought, const Row& sold, const Coefficients& k) {
  return food_value(sub32(sold.eat, bought.eat),
                    sub32(add32(sold.wood, sold.stone), add32(bought.wood, bought.stone)),
                    sub32(add32(sold.iron, sold.coal), add32(bought.iron, bought.coal)),
                    sub32(sold.gold, bought.gold), k);
}

}  // namespace

std::int32_t to_count(long double value) {
  if (!std::isfinite(value)) return 0;
  // fmodl is exact, so this is the integer's residue modulo 2^32 whatever its
  // size; the conversion below then stays within the range of uint32_t.
  const long double two32 = 4294967296.0L;
  long double low = std::fmod(std::trunc(value), two32);
  if (low < 0) low += two32;
  return to_int32(static_cast<std::uint32_t>(low));
}

std::int32_t gathered_total(const Row& gathered, const Coefficients& k) {
  return to_count(row_value(gathered, k));
}

bool value_market(const Row& bought, const Row& sold, const Coefficients& k, long double& ZAQ,
                  std::int32_t& Raznica) {
  const long double sold_value = row_value(sold, k);
  if (sold_value == 0) return false;  // exactly: any value at all makes a market
  ZAQ = row_value(bought, k) / sold_value;
  Raznica = to_count(balance_value(bought, sold, k));
  return true;
}

// ---- Report ----------------------------------------------------------------

void myout(std::int32_t a, std::string& out) {
  char text[24];
  if (a > 999999) {
    std::snprintf(text, sizeof text, "%d.%06d", static_cast<int>(a / 1000000),
                  static_cast<int>(a % 1000000));
  } else {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(a));
  }
  out += text;
}

std::string ratio_text(long double percent) {
  if (percent == 0) return "0";  // no "-0" for a zero of either sign
  const int n = std::snprintf(nullptr, 0, "%.6Lf", percent);
  if (n <= 0) return "0";
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(&text[0], text.size(), "%.6Lf", percent);
  text.resize(static_cast<std::size_t>(n));
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string gathered_lines(std::int32_t g) {
  std::string out = "Getting res-s = ";
  myout(g, out);
  return out + " of eat.\n\n";
}

std::string no_market_line() {
  return "No market game\n";
}

std::string market_lines(long double ZAQ, std::int32_t Raznica) {
  std::string out = "ZAQ = " + ratio_text(ZAQ * 100) + "%\nWaste in market = ";
  myout(Raznica, out);
  return out + " of eat\n\n\n";
}
