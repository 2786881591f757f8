// The report as the console shows it.
#include "writers/report.h"

#include <algorithm>
#include <utility>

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

namespace {

class ConsoleWriter : public Writer {
 public:
  explicit ConsoleWriter(Blocks blocks) : blocks_(blocks) {}

  void game(const Game& game) override {
    if (blocks_ != Blocks::none) say("parsing " + printable(game.path) + "...\n\n");
    for (const std::string& m : game.screen.messages) warn(shown_message(m));
    if (!game.screen.read) return;
    // A copy has its block, and one line a game in the summary: a game
    // counted in an earlier picture's place takes its line.
    if (!game.repeats.empty()) warn(copy_note(game));
    if (!game.replaces.empty()) warn(replace_note(game));
    if (blocks_ != Blocks::none) say(result_lines(game.results));
    if (blocks_ == Blocks::with_readings) say(readings_table(game.screen) + "\n");
    ++read_;
    if (!game.repeats.empty()) return;
    if (!game.replaces.empty()) {
      const auto earlier = std::find(seqs_.begin(), seqs_.end(), game.replaced_seq);
      if (earlier != seqs_.end()) {
        games_.erase(games_.begin() + (earlier - seqs_.begin()));
        seqs_.erase(earlier);
      }
    }
    games_.push_back(game_line(game));
    seqs_.push_back(game.seq);
  }

  bool end(const Season& season) override {
    if (read_ >= 2 || (blocks_ == Blocks::none && read_ == 1)) {
      // Off a terminal nothing limits a line.
      const int known = terminal_columns();
      const std::size_t columns = known > 0 ? static_cast<std::size_t>(known) : 0;
      say(summary_table(games_, season_line(season.sum()), columns) +
          (no_coefficients(season.coefficients()) ? only_food_valued() + "\n" : "") + "\n");
    }
    const Tally& tally = season.tally();
    if (!tally.folders) return true;
    const std::string passed = passed_line(tally);
    say(count_line(tally) + "\n" + (passed.empty() ? "" : passed + "\n") + "\n");
    return true;
  }

 private:
  static bool no_coefficients(const Coefficients& k) {
    return k.ks == Extended(0) && k.ki == Extended(0) && k.kg == Extended(0);
  }

  Blocks blocks_;
  int read_ = 0;  // pictures read, copies among them
  std::vector<GameLine> games_;
  std::vector<int> seqs_;  // each line's game's place in the season
};

}  // namespace

std::unique_ptr<Writer> console_writer(Blocks blocks) {
  return std::make_unique<ConsoleWriter>(blocks);
}
