// The report as the console shows it.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/console.h"
#include "platform/utf.h"
#include "writer.h"

// ---- Report ----------------------------------------------------------------

void myout(std::int32_t a, std::string& out) {
  char text[24];
  // Zero padding keeps the places after the dot: 1000005 splits into 1 and 5 and prints as
  // "1.000005", while 999999 still prints plain.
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
  // The trimming relies on a decimal point in the text: "12.500000" becomes "12.5" and "40.000000"
  // becomes "40." and then "40", but a bare "100" would be cut to "1".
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
  // ZAQ is held as a fraction, so 0.425 shows as "42.5%".
  std::string out = "ZAQ = " + ratio_text(ZAQ * Extended(100)) + "%\nWaste in market = ";
  myout(Raznica, out);
  return out + " of eat\n\n\n";
}

std::string result_lines(const Results& r) {
  return gathered_lines(r.g) + (r.market ? market_lines(r.ZAQ, r.Raznica) : no_market_line());
}

// ---- Tables ----------------------------------------------------------------

std::string readings_table(const ScreenReading& s) {
  std::string text[4][7];  // the header line and the rows, each with its label first
  for (int c = 0; c < 6; ++c) text[0][c + 1] = screen_columns[c];
  for (int r = 0; r < 3; ++r) {
    text[r + 1][0] = screen_rows[r];
    for (int c = 0; c < 6; ++c) {
      // The readings lie row by row in one array of eighteen: row 2, column 3 is reading 15.
      const int i = 6 * r + c;
      text[r + 1][c + 1] =
          s.digits[i] ? std::to_string(s.readings[i]) + (s.doubtful[i] ? "?" : "") : "?";
    }
  }
  // Both passes below share these widths. As each is the maximum over all four lines, the unsigned
  // subtractions that work out the padding cannot wrap below zero.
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
    // The first column gets no separating space, because its width already includes one spare
    // place; the others are set apart by the space added here.
    for (int c = 1; c < 7; ++c)
      line += (c == 1 ? "" : " ") + std::string(width[c] - text[r][c].size(), ' ') + text[r][c];
    table += line + "\n";
  }
  return table;
}

GameLine game_line(const std::string& picture, const Results& r, bool unsure) {
  // Starts as a game without a market, and the branch below overwrites the ratio and balance.
  // Counts are written by std::to_string, not myout, so 1234567 has no dot here.
  GameLine line{picture, std::to_string(r.g), "no market", "-", unsure ? "unsure" : ""};
  if (r.market) {
    line.ratio = ratio_text(r.ZAQ * Extended(100)) + "%";
    line.balance = std::to_string(r.Raznica);
  }
  return line;
}

GameLine season_line(const Totals& t, int left_out) {
  GameLine line{"season", t.games ? std::to_string(t.g) : "-", "no market", "-", ""};
  Extended ZAQ;
  // Ratio and balance are decided by separate tests, each leaving its placeholder when it fails. A
  // balance of 0 from games with a market therefore shows "0", not "-".
  if (season_market(t, ZAQ)) line.ratio = ratio_text(ZAQ * Extended(100)) + "%";
  if (t.with_market) line.balance = std::to_string(t.Raznica);
  line.mark = std::to_string(t.games) + (t.games == 1 ? " game" : " games");
  if (left_out) line.mark += ", " + std::to_string(left_out) + " unsure left out";
  return line;
}

void SeasonSum::add(const Valued& picture) {
  // Has to come first: otherwise a picture that was not read would be counted as left out or added
  // to the totals.
  if (!picture.screen.read) return;
  if (unsure(picture.screen))
    ++left_out;
  else
    add_game(totals, picture.results);
}

std::string summary_table(const std::vector<GameLine>& games, const GameLine& season) {
  // The header and the season's line are ordinary rows, so they are measured and aligned together
  // with the games.
  std::vector<GameLine> rows{{"picture", "gathered total", "ZAQ", "market balance", ""}};
  rows.insert(rows.end(), games.begin(), games.end());
  rows.push_back(season);
  // Names are padded by the columns a terminal gives them, not their bytes.
  for (GameLine& r : rows) r.picture = printable(r.picture);
  std::size_t width[4] = {};
  for (const GameLine& r : rows) {
    width[0] = std::max(width[0], text_width(r.picture));
    const std::string* const cells[] = {&r.gathered, &r.ratio, &r.balance};
    // These cells hold plain ASCII, so bytes equal columns and size() is enough. cells starts at
    // the second column, hence c - 1.
    for (int c = 1; c < 4; ++c) width[c] = std::max(width[c], cells[c - 1]->size());
  }
  // w must be at least the text's size, or the unsigned subtraction wraps; the widths measured
  // above ensure it.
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

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A group of files passed over: how many, the first few names, and what to
// do where there is something to do.
std::string passed_group(const std::vector<std::string>& names, const char* one, const char* many,
                         bool named, const char* fix) {
  // A group comes out as "2 JPEGs (a.jpg, b.jpg: save them as BMP or PNG)". An unnamed group
  // returns with its count alone, so a fix given for it would not be shown.
  const int n = static_cast<int>(names.size());
  std::string text = counted(n, one, many);
  if (!named) return text;
  constexpr int shown = 3;
  std::string list;
  // Exactly four names are all listed, since "and 1 more" would save nothing; five give three
  // names " and 2 more".
  for (int i = 0; i < n && (i < shown || n == shown + 1); ++i)
    list += (i ? ", " : "") + printable(names[static_cast<std::size_t>(i)]);
  if (n > shown + 1) list += " and " + std::to_string(n - shown) + " more";
  if (fix) list += std::string(": ") + (n == 1 ? "save it" : "save them") + fix;
  return text + " (" + list + ")";
}

}  // namespace

std::string count_line(const Tally& t) {
  // Damaged screens are mentioned only when there are some: "12 statistics screens read, 1
  // damaged, 3 other files passed over".
  return counted(t.screens, "statistics screen", "statistics screens") + " read, " +
         (t.damaged ? std::to_string(t.damaged) + " damaged, " : "") +
         counted(passed_count(t), "other file", "other files") + " passed over";
}

std::string passed_line(const Tally& t) {
  struct Group {
    Passed why;
    const char *one, *many;
    bool named;
    const char* fix;
  };
  // Pictures by their names, which a player may look for; other files by
  // their number.
  const Group groups[] = {
      {Passed::other_picture, "other picture", "other pictures", true, nullptr},
      {Passed::jpeg, "JPEG", "JPEGs", true, " as BMP or PNG"},
      {Passed::gif, "GIF", "GIFs", true, " as BMP or PNG"},
      {Passed::other_file, "other file", "other files", false, nullptr},
  };
  std::string line;
  bool named = false;  // other files alone would say again what the count line says
  for (const Group& g : groups) {
    // The enum value of why picks the list in the tally, while the order of groups alone sets the
    // order in the line.
    const std::vector<std::string>& names = t.passed[static_cast<int>(g.why)];
    if (names.empty()) continue;
    named = named || g.named;
    // Empty groups were skipped above, so the opening words go before the first group that has
    // files, whichever that is.
    line += (line.empty() ? "passed over: " : ", ") +
            passed_group(names, g.one, g.many, g.named, g.fix);
  }
  // Five other files and nothing else give an empty string; with one GIF beside them, both groups
  // are told.
  return named ? line : "";
}

// ---- The console's writer -------------------------------------------------------

namespace {

// Shows each picture as it comes and gathers what the closing summary needs: picture() fills
// games_ and season_, and end() turns them into the table. It must therefore be called after the
// last picture.
class ConsoleWriter : public Writer {
 public:
  explicit ConsoleWriter(bool show_readings) : show_readings_(show_readings) {}

  void picture(const std::string& path, const Valued& picture) override {
    say("parsing " + printable(path) + "...\n\n");
    for (const std::string& m : picture.screen.messages) warn(m);
    // A picture not read leaves only its "parsing" line and its messages, and does not count
    // towards the two games a summary needs.
    if (!picture.screen.read) return;
    say(result_lines(picture.results));
    if (show_readings_) say(readings_table(picture.screen) + "\n");
    // The path goes in raw, because summary_table makes it printable itself. An unsure game gets
    // its line here too, though season_ keeps it out of the totals.
    games_.push_back(game_line(path, picture.results, unsure(picture.screen)));
    season_.add(picture);
  }

  void end(const Tally& tally) override {
    // Unsure games count here: one sure and one unsure game still bring the summary.
    if (games_.size() >= 2) say(summary_table(games_, season_.line()) + "\n");
    // Without folders the run ends with the summary, if there was one, and no count line.
    if (!tally.folders) return;
    const std::string passed = passed_line(tally);
    say(count_line(tally) + "\n" + (passed.empty() ? "" : passed + "\n") + "\n");
  }

 private:
  bool show_readings_;
  std::vector<GameLine> games_;
  SeasonSum season_;
};

}  // namespace

// The class is local to this file, so callers hold it only through the Writer interface, and own
// it.
std::unique_ptr<Writer> console_writer(bool show_readings) {
  return std::make_unique<ConsoleWriter>(show_readings);
}
