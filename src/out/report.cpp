// The report as the console shows it.
#include "out/report.h"

#include <algorithm>

#include "picture/cells.h"
#include "platform/console.h"
#include "platform/utf.h"

std::string readings_table(const ScreenReading& s) {
  std::string text[4][7];  // the header line and the rows, each with its label first
  for (int c = 0; c < 6; ++c) text[0][c + 1] = screen_columns[c];
  for (int r = 0; r < 3; ++r) {
    text[r + 1][0] = screen_rows[r];
    for (int c = 0; c < 6; ++c) {
      const int i = 6 * r + c;
      text[r + 1][c + 1] =
          s.digits[i] ? std::to_string(s.readings[i]) + (s.doubtful[i] ? "?" : "") : "?";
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

std::string summary_table(const std::vector<GameLine>& games, const GameLine& season) {
  std::vector<GameLine> rows{{"picture", "gathered total", "ZAQ", "market balance", ""}};
  rows.insert(rows.end(), games.begin(), games.end());
  rows.push_back(season);
  // Names are padded by the columns a terminal gives them, not their bytes.
  for (GameLine& r : rows) r.picture = printable(r.picture);
  std::size_t width[4] = {};
  for (const GameLine& r : rows) {
    width[0] = std::max(width[0], text_width(r.picture));
    const std::string* const cells[] = {&r.gathered, &r.ratio, &r.balance};
    for (int c = 1; c < 4; ++c) width[c] = std::max(width[c], cells[c - 1]->size());
  }
  const auto right = [](const std::string& text, std::size_t w) {
    return std::string(w - text.size(), ' ') + text;
  };
  // The names stand apart from the numbers, which stand closer together.
  std::string table;
  for (const GameLine& r : rows) {
    table += r.picture + std::string(width[0] - text_width(r.picture) + 6, ' ') +
             right(r.gathered, width[1]) + "   " + right(r.ratio, width[2]) + "   " +
             right(r.balance, width[3]) + (r.mark.empty() ? "" : "   " + r.mark) + "\n";
  }
  return table;
}

namespace {

class ConsoleWriter : public Writer {
 public:
  explicit ConsoleWriter(bool show_readings) : show_readings_(show_readings) {}

  void game(const Game& game) override {
    say("parsing " + printable(game.path) + "...\n\n");
    for (const std::string& m : game.screen.messages) warn(m);
    if (!game.screen.read) return;
    say(result_lines(game.results));
    if (show_readings_) say(readings_table(game.screen) + "\n");
    games_.push_back(game_line(game));
  }

  bool end(const Season& season) override {
    if (games_.size() >= 2) say(summary_table(games_, season_line(season.sum())) + "\n");
    const Tally& tally = season.tally();
    if (!tally.folders) return true;
    const std::string passed = passed_line(tally);
    say(count_line(tally) + "\n" + (passed.empty() ? "" : passed + "\n") + "\n");
    return true;
  }

 private:
  bool show_readings_;
  std::vector<GameLine> games_;
};

}  // namespace

std::unique_ptr<Writer> console_writer(bool show_readings) {
  return std::make_unique<ConsoleWriter>(show_readings);
}
