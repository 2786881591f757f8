// Valuation in food units.
#include "valuation/valuation.h"

namespace {

// Where each reading goes, in the order the screen shows them.
std::int32_t Readings::*const stored_in[screen_readings] = {
    &Readings::wood_g, &Readings::gold_g, &Readings::stone_g,
    &Readings::eat_g,  &Readings::iron_g, &Readings::coal_g,  //
    &Readings::wood_k, &Readings::gold_k, &Readings::stone_k,
    &Readings::eat_k,  &Readings::iron_k, &Readings::coal_k,  //
    &Readings::wood_p, &Readings::gold_p, &Readings::stone_p,
    &Readings::eat_p,  &Readings::iron_p, &Readings::coal_p,
};

// Wood and stone are summed as integers before they are weighted, and so are
// iron and coal.
Extended row_value(const Row& row, const Coefficients& k) {
  return food_value(row.eat, add32(row.wood, row.stone), add32(row.iron, row.coal), row.gold, k);
}

// Subtracting before weighting keeps the balance exact where the difference
// of two rounded values would not be.
Extended balance_value(const Row& bought, const Row& sold, const Coefficients& k) {
  return food_value(sub32(sold.eat, bought.eat),
                    sub32(add32(sold.wood, sold.stone), add32(bought.wood, bought.stone)),
                    sub32(add32(sold.iron, sold.coal), add32(bought.iron, bought.coal)),
                    sub32(sold.gold, bought.gold), k);
}

}  // namespace

Readings readings_of(const std::int32_t (&screen)[screen_readings]) {
  Readings r{};
  for (int i = 0; i < screen_readings; ++i) r.*stored_in[i] = screen[i];
  return r;
}

Extended food_value(std::int32_t E, std::int32_t S, std::int32_t I, std::int32_t A,
                    const Coefficients& k) {
  Extended v = Extended(E) + Extended(S) * k.ks;
  v = v + Extended(I) * k.ki;
  return v + Extended(A) * k.kg;
}

std::int32_t to_count(Extended value) {
  return truncate_low32(value);
}

std::int32_t gathered_total(const Row& gathered, const Coefficients& k) {
  return to_count(row_value(gathered, k));
}

bool value_market(const Row& bought, const Row& sold, const Coefficients& k, Extended& ZAQ,
                  std::int32_t& Raznica) {
  const Extended sold_value = row_value(sold, k);
  if (sold_value == Extended(0)) return false;  // exactly: any value at all makes a market
  ZAQ = row_value(bought, k) / sold_value;
  Raznica = to_count(balance_value(bought, sold, k));
  return true;
}

Results value(const Readings& r, const Coefficients& k) {
  Results out;
  out.g = gathered_total({r.eat_g, r.wood_g, r.stone_g, r.iron_g, r.coal_g, r.gold_g}, k);
  const Row bought{r.eat_k, r.wood_k, r.stone_k, r.iron_k, r.coal_k, r.gold_k};
  const Row sold{r.eat_p, r.wood_p, r.stone_p, r.iron_p, r.coal_p, r.gold_p};
  out.market = value_market(bought, sold, k, out.ZAQ, out.Raznica);
  if (out.market) {
    out.bought = row_value(bought, k);  // as value_market divides them
    out.sold = row_value(sold, k);
  }
  return out;
}
