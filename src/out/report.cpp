// The report as the console shows it.
#include "out/report.h"

#include <algorithm>
#include <utility>

#include "picture/cells.h"
#include "platform/console.h"
#include "platform/utf.h"

// Lays out the console's report: two tables built as strings, and a writer that prints games as
// they come and keeps what the summary needs. Its game method prints the block and stores a
// summary line, or just the two names for a repeated game; end prints the summary when enough
// pictures were read, then the folders' count lines. Both tables first measure their columns and
// then pad, so a cell is never wider than the width it is subtracted from.
std::string readings_table(const ScreenReading& s) {
  std::string text[4][7];  // the header line and the rows, each with its label first
  for (int c = 0; c < 6; ++c) text[0][c + 1] = screen_columns[c];
  for (int r = 0; r < 3; ++r) {
    text[r + 1][0] = screen_rows[r];
    for (int c = 0; c < 6; ++c) {
      // The readings stand six to a row: row 2, column 3 is reading 15.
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

std::string summary_table(const std::vector<GameLine>& games, const GameLine& season,
                          std::size_t columns) {
  // The header and the season are rows like the games, so that one pass measures them all; the
  // season must stay last, as the tests on the index below rely on it.
  std::vector<GameLine> rows{{"picture", "gathered total", "ZAQ", "market balance", ""}};
  rows.insert(rows.end(), games.begin(), games.end());
  rows.push_back(season);
  // Names are padded by the columns a terminal gives them, not their bytes.
  for (GameLine& r : rows) r.picture = printable(r.picture);
  std::size_t width[4] = {}, game_marks = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const GameLine& r = rows[i];
    width[0] = std::max(width[0], text_width(r.picture));
    const std::string* const cells[] = {&r.gathered, &r.ratio, &r.balance};
    for (int c = 1; c < 4; ++c) width[c] = std::max(width[c], cells[c - 1]->size());
    // The season's mark is left out here because it can move to a line of its own, which a game's
    // mark cannot.
    if (i + 1 < rows.size() && !r.mark.empty())
      game_marks = std::max(game_marks, 3 + r.mark.size());
  }
  // The names stand apart from the numbers, which stand closer together,
  // and give way to the numbers and the marks: the season's mark too, where
  // the names keep enough to be told apart, and otherwise it goes below.
  const std::size_t numbers = 6 + width[1] + 3 + width[2] + 3 + width[3];
  const std::size_t season_mark = season.mark.empty() ? 0 : 3 + season.mark.size();
  // The columns left for names beside the numbers and the marks given. The sizes are unsigned, so
  // the comparison keeps a narrow terminal from wrapping to a huge width.
  const auto room = [&](std::size_t marks) {
    return columns > numbers + marks ? columns - numbers - marks : 0;
  };
  constexpr std::size_t shortest_name = 8, told_apart = 16;
  const std::size_t all_marks = std::max(game_marks, season_mark);
  // Say the terminal has 80 columns, the numbers take 49, the games' marks 9 and the season's 30.
  // Long names would keep 1 column, fewer than 16, so they get 80 - 49 - 9 = 22 instead, and the
  // season's mark goes below.
  if (width[0] + numbers + all_marks > columns) {
    width[0] = room(all_marks) >= std::min(width[0], told_apart)
                   ? room(all_marks)
                   : std::min(width[0], std::max(room(game_marks), shortest_name));
  }
  const auto right = [](const std::string& text, std::size_t w) {
    return std::string(w - text.size(), ' ') + text;
  };
  std::string table;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const GameLine& r = rows[i];
    const std::string name = shortened(r.picture, width[0]);
    const std::string line = name + std::string(width[0] - text_width(name) + 6, ' ') +
                             right(r.gathered, width[1]) + "   " + right(r.ratio, width[2]) +
                             "   " + right(r.balance, width[3]);
    // Bytes serve as columns here, since the season's row holds only ASCII.
    const bool own_line = i + 1 == rows.size() && line.size() + 3 + r.mark.size() > columns;
    table += line + (r.mark.empty() ? "" : (own_line ? "\n  " : "   ") + r.mark) + "\n";
  }
  return table;
}

namespace {

class ConsoleWriter : public Writer {
 public:
  explicit ConsoleWriter(Blocks blocks) : blocks_(blocks) {}

  void game(const Game& game) override {
    if (blocks_ != Blocks::none) say("parsing " + printable(game.path) + "...\n\n");
    for (const std::string& m : game.screen.messages) warn(m);
    // A picture that failed shows its messages and is left out of the summary and its count.
    if (!game.screen.read) return;
    if (blocks_ != Blocks::none) say(result_lines(game.results));
    if (blocks_ == Blocks::with_readings) say(readings_table(game.screen) + "\n");
    ++read_;
    if (game.repeats.empty())
      games_.push_back(game_line(game));
    else
      copies_.emplace_back(printable(game.name), printable(game.repeats));
  }

  bool end(const Season& season) override {
    // One picture's block already says everything, so a summary needs two; without blocks, one is
    // enough, or its results would not show. Copies count too: a game and its copy give one row
    // and a line on the copy.
    if (read_ >= 2 || (blocks_ == Blocks::none && read_ == 1)) {
      const int known = terminal_columns();
      // When the terminal's width is unknown, 80 columns are taken.
      const std::size_t columns = known > 0 ? static_cast<std::size_t>(known) : 80;
      std::string copies;
      const std::string same = ": the same game as ";
      // The two names share what the 19 characters between them leave: (80 - 19) / 2 gives 30
      // columns each.
      const std::size_t each = columns > same.size() ? (columns - same.size()) / 2 : 1;
      for (const auto& [name, first] : copies_)
        copies += shortened(name, each) + same + shortened(first, each) + "\n";
      say(summary_table(games_, season_line(season.sum()), columns) + copies +
          (no_coefficients(season.coefficients())
               ? "ks, ki and kg were 0, so only food was valued: set them in config.txt\n"
               : "") +
          "\n");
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
  std::vector<std::pair<std::string, std::string>> copies_;  // a copy's name, and the first's
};

}  // namespace

std::unique_ptr<Writer> console_writer(Blocks blocks) {
  return std::make_unique<ConsoleWriter>(blocks);
}
