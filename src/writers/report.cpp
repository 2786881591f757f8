// The report as the console shows it.
#include "writers/report.h"

#include <algorithm>
#include <utility>

#include "picture/cells.h"
#include "platform/console.h"
#include "platform/utf.h"

namespace {

// The table of the columns [from, to) of the resources: each column as wide
// as `least` at least, and one more in the first where its numbers would
// otherwise touch the labels.
std::string table_of(const std::string (&text)[4][7], int from, int to, std::size_t least) {
  std::size_t label = 0, width[7] = {};
  for (int r = 0; r < 4; ++r) {
    label = std::max(label, text[r][0].size());
    for (int c = from; c < to; ++c)
      width[c] = std::max({width[c], least, text[r][c].size() + (c == from ? 1 : 0)});
  }
  std::string table;
  for (int r = 0; r < 4; ++r) {
    std::string line = text[r][0] + std::string(label - text[r][0].size(), ' ');
    for (int c = from; c < to; ++c)
      line += (c == from ? "" : " ") + std::string(width[c] - text[r][c].size(), ' ') + text[r][c];
    table += line + "\n";
  }
  return table;
}

std::size_t widest_line(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    widest = std::max(widest, text_width(text.substr(at, end - at)));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return widest;
}

}  // namespace

std::string readings_table(const ScreenReading& s, std::size_t columns) {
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
  // Nine places a column at least, as the game's players know the table.
  const std::string table = table_of(text, 1, 7, 9);
  if (columns == 0 || widest_line(table) <= columns) return table;
  const std::string narrow = table_of(text, 1, 7, 0);
  if (widest_line(narrow) <= columns) return narrow;
  return table_of(text, 1, 4, 0) + "\n" + table_of(text, 4, 7, 0);
}

std::string fitted(const std::string& text, std::size_t columns) {
  if (columns == 0) return text;
  constexpr std::size_t indent = 2;
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    std::string now;  // the line being made
    std::size_t width = 0;
    for (std::size_t word = 0; word <= line.size();) {
      const std::size_t space = std::min(line.find(' ', word), line.size());
      const std::string w = line.substr(word, space - word);
      const std::size_t ww = text_width(w);
      if (width > 0 && width + 1 + ww > columns) {
        out += now + "\n";
        const std::size_t in = ww + indent <= columns ? indent : 0;
        now = std::string(in, ' ') + w;
        width = in + ww;
      } else {
        now += (width > 0 || word > 0 ? " " : "") + w;
        width += (width > 0 || word > 0 ? 1 : 0) + ww;
      }
      word = space + 1;
    }
    out += now + (end < text.size() ? "\n" : "");
    at = end + 1;
  }
  return out;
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
    if (blocks_ == Blocks::with_readings) say(readings_table(game.screen, columns()) + "\n");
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
      say(summary_table(games_, season_line(season.sum()), columns()) +
          (only_food(season.coefficients()) ? fitted(only_food_valued(), columns()) + "\n" : "") +
          "\n");
    }
    const Tally& tally = season.tally();
    if (!tally.folders) return true;
    const std::string passed = passed_line(tally);
    say(fitted(count_line(tally) + "\n" + (passed.empty() ? "" : passed + "\n"), columns()) + "\n");
    return true;
  }

 private:
  // The terminal's columns, asked once; off a terminal nothing limits a line.
  std::size_t columns() {
    if (columns_ < 0) columns_ = std::max(terminal_columns(), 0);
    return static_cast<std::size_t>(columns_);
  }

  Blocks blocks_;
  int columns_ = -1;
  int read_ = 0;  // pictures read, copies among them
  std::vector<GameLine> games_;
  std::vector<int> seqs_;  // each line's game's place in the season
};

}  // namespace

std::unique_ptr<Writer> console_writer(Blocks blocks) {
  return std::make_unique<ConsoleWriter>(blocks);
}
