// Valuation and report.
#include "report.h"

#include <algorithm>
#include <cstdio>

#include "platform/utf.h"

// ---- Valuation -------------------------------------------------------------

Extended food_value(std::int32_t E, std::int32_t S, std::int32_t I, std::int32_t A,
                    const Coefficients& k) {
  Extended v = Extended(E) + Extended(S) * k.ks;
  v = v + Extended(I) * k.ki;
  return v + Extended(A) * k.kg;
}

namespace {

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

std::string ratio_text(Extended percent) {
  if (percent == Extended(0)) return "0";  // no "-0" for a zero of either sign
  std::string text = fixed6(percent);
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

std::string market_lines(Extended ZAQ, std::int32_t Raznica) {
  std::string out = "ZAQ = " + ratio_text(ZAQ * Extended(100)) + "%\nWaste in market = ";
  myout(Raznica, out);
  return out + " of eat\n\n\n";
}

// ---- Tables ----------------------------------------------------------------

namespace {

const char* const screen_rows[] = {"gathered", "bought", "sold"};
const char* const screen_columns[] = {"wood", "gold", "stone", "food", "iron", "coal"};

}  // namespace

std::string readings_table(const Reading (&screen)[18], const int (&digits)[18]) {
  std::string text[4][7];  // the header line and the rows, each with its label first
  for (int c = 0; c < 6; ++c) text[0][c + 1] = screen_columns[c];
  for (int r = 0; r < 3; ++r) {
    text[r + 1][0] = screen_rows[r];
    for (int c = 0; c < 6; ++c) {
      const int i = 6 * r + c;
      text[r + 1][c + 1] = digits[i] ? std::to_string(screen[i]) : "?";
    }
  }
  std::size_t label = 0, width[7] = {};
  for (int r = 0; r < 4; ++r) {
    label = std::max(label, text[r][0].size());
    // Nine places at least, and one more in the first column where its
    // numbers would otherwise touch the labels.
    for (int c = 1; c < 7; ++c)
      width[c] = std::max({width[c], std::size_t{9}, text[r][c].size() + (c == 1 ? 1 : 0)});
  }
  std::string table;
  for (int r = 0; r < 4; ++r) {
    std::string line = text[r][0] + std::string(label - text[r][0].size(), ' ');
    for (int c = 1; c < 7; ++c)
      line += (c == 1 ? "" : " ") + std::string(width[c] - text[r][c].size(), ' ') + text[r][c];
    table += line + "\n";
  }
  return table;
}

GameLine game_line(const std::string& picture, std::int32_t g, bool market, Extended ZAQ,
                   std::int32_t Raznica) {
  GameLine line{picture, "", "no market", "-"};
  myout(g, line.gathered);
  if (market) {
    line.ratio = ratio_text(ZAQ * Extended(100)) + "%";
    line.balance.clear();
    myout(Raznica, line.balance);
  }
  return line;
}

std::string summary_table(const std::vector<GameLine>& games) {
  std::vector<GameLine> rows{{"picture", "gathered total", "ZAQ", "market balance"}};
  rows.insert(rows.end(), games.begin(), games.end());
  std::size_t width[4] = {};
  for (const GameLine& r : rows) {
    const std::string* const cells[] = {&r.picture, &r.gathered, &r.ratio, &r.balance};
    for (int c = 0; c < 4; ++c) width[c] = std::max(width[c], cells[c]->size());
  }
  const auto right = [](const std::string& text, std::size_t w) {
    return std::string(w - text.size(), ' ') + text;
  };
  // The names stand apart from the numbers, which stand closer together.
  std::string table;
  for (const GameLine& r : rows) {
    table += r.picture + std::string(width[0] - r.picture.size() + 6, ' ') +
             right(r.gathered, width[1]) + "   " + right(r.ratio, width[2]) + "   " +
             right(r.balance, width[3]) + "\n";
  }
  return table;
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

std::string csv_text(const std::string& text) {
  std::string shown = utf8_from_utf16(utf16_from_utf8(text));
  if (!shown.empty() && std::string("=+-@\t\r").find(shown[0]) != std::string::npos)
    shown = "'" + shown;
  return csv_field(shown);
}
