// The texts of the results, shared by every output.
#include "writers/texts.h"

#include <cstdio>

#include "picture/cells.h"
#include "platform/utf.h"

// ---- Numbers -----------------------------------------------------------------

void myout(std::int32_t a, std::string& out) {
  // Room for the longest text an int32 can give: 11 characters, as in "2147.483647" or
  // "-2147483648", and the closing null.
  char text[24];
  // Above 999999 the number is split by division into millions and a six-digit remainder, so
  // 1234567 becomes "1.234567". The zero padding keeps the value right: 1000005 gives "1.000005",
  // not "1.5". 999999 and every negative number are written whole.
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
  // Trailing zeros go first and then a point left bare: "12.500000" gives "12.5", and "50.000000"
  // gives "50." and then "50". The point stops the erasing, so the zeros of a whole 100 stay.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Takes a fraction, 0.5 for "50", and leaves the percent sign to the caller.
std::string percent_text(Extended ZAQ) {
  return ratio_text(ZAQ * Extended(100));
}

// ---- A game ------------------------------------------------------------------

std::string gathered_lines(std::int32_t g) {
  std::string out = "Getting res-s = ";
  myout(g, out);
  return out + " of eat.\n\n";
}

std::string no_market_line() {
  return "No market game\n";
}

std::string market_lines(Extended ZAQ, std::int32_t Raznica) {
  std::string out = "ZAQ = " + percent_text(ZAQ) + "%\nWaste in market = ";
  myout(Raznica, out);
  return out + " of eat\n\n\n";
}

std::string result_lines(const Results& r) {
  // ZAQ and Raznica are read only where the market flag is set; without it the ratio and the
  // balance are left out.
  return gathered_lines(r.g) + (r.market ? market_lines(r.ZAQ, r.Raznica) : no_market_line());
}

GameLine game_line(const std::string& picture, const Results& r, bool unsure) {
  // Starts as a game without a market; the ratio and the balance are replaced below where there
  // was one. The counts are written whole here, 1234567 and not the "1.234567" that myout gives.
  GameLine line{picture, std::to_string(r.g), "no market", "-", unsure ? "unsure" : ""};
  if (r.market) {
    line.ratio = percent_text(r.ZAQ) + "%";
    line.balance = std::to_string(r.Raznica);
  }
  return line;
}

GameLine game_line(const Game& game) {
  return game_line(game.name, game.results, unsure(game.screen));
}

std::string shown_message(const std::string& message) {
  return "zaq: " + message;
}

std::string copy_note(const Game& game) {
  return shown_message(printable(game.name) + ": " + copy_field(game));
}

// The bare wording, without the game's own name or the "zaq: " prefix; copy_note puts both before
// it.
std::string copy_field(const Game& game) {
  return "the same game as " + printable(game.repeats) + ", counted once";
}

std::string replace_note(const Game& game) {
  return shown_message(printable(game.name) + ": " + replace_field(game));
}

std::string replace_field(const Game& game) {
  return "counted instead of " + (game.replaced_unsure
                                      ? "the unsure " + printable(game.replaces) + ", the same game"
                                      : "its copy " + printable(game.replaces));
}

// One coefficient other than exactly zero is enough to make this false.
bool only_food(const Coefficients& k) {
  return k.ks == Extended(0) && k.ki == Extended(0) && k.kg == Extended(0);
}

std::string only_food_valued() {
  return "ks, ki and kg were 0, so only food was valued: set them in config.txt";
}

GameLine season_line(const SeasonSum& t) {
  // A season in which no game was counted shows "-" for its total, not a 0 that could pass for a
  // result.
  GameLine line{"season", t.games ? std::to_string(t.g) : "-", "no market", "-", ""};
  Extended ZAQ;
  // ZAQ is filled in by the call and used only when that returns true. The balance below has a
  // test of its own, with_market.
  if (t.market(ZAQ)) line.ratio = percent_text(ZAQ) + "%";
  if (t.with_market) line.balance = std::to_string(t.Raznica);
  // The season's mark is never empty: "1 game", "0 games", or "5 games, 2 unsure left out".
  line.mark = std::to_string(t.games) + (t.games == 1 ? " game" : " games");
  if (t.left_out) line.mark += ", " + std::to_string(t.left_out) + " unsure left out";
  return line;
}

// ---- The season's folders ----------------------------------------------------

namespace {

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A group of files passed over: how many, the first few names, and what to
// do where there is something to do.
std::string passed_group(const std::vector<std::string>& names, const char* one, const char* many,
                         bool named, const char* fix) {
  const int n = static_cast<int>(names.size());
  std::string text = counted(n, one, many);
  if (!named) return text;
  constexpr int shown = 3;
  std::string list;
  // Four names are listed in full, since "and 1 more" would take the place of the name itself.
  // With five, three are listed and "and 2 more" follows.
  for (int i = 0; i < n && (i < shown || n == shown + 1); ++i)
    list += (i ? ", " : "") + printable(names[static_cast<std::size_t>(i)]);
  if (n > shown + 1) list += " and " + std::to_string(n - shown) + " more";
  // The fix continues the sentence and so must begin with a space: "2 JPEGs (a.jpg, b.jpg: save
  // them as BMP or PNG)".
  if (fix) list += std::string(": ") + (n == 1 ? "save it" : "save them") + fix;
  return text + " (" + list + ")";
}

}  // namespace

std::string count_line(const Tally& t) {
  return counted(t.screens, "statistics screen", "statistics screens") + " read, " +
         (t.damaged ? std::to_string(t.damaged) + " damaged, " : "") +
         counted(passed_count(t), "other file", "other files") + " passed over";
}

std::string passed_line(const Tally& t) {
  struct Group {
    const std::vector<std::string>& names;
    const char *one, *many;
    bool named;
    const char* fix;
  };
  // The return type is spelt out because the lambda would otherwise return a copy of the vector.
  // The verdict's number is the index into the tally's lists, so the two must keep the same order.
  const auto passed = [&t](Verdict why) -> const std::vector<std::string>& {
    return t.passed[static_cast<int>(why)];
  };
  // Pictures by their names, which a player may look for, and entries that
  // cannot be read, which may be meant as pictures; other files by their
  // number.
  const Group groups[] = {
      {passed(Verdict::other_picture), "other picture", "other pictures", true, nullptr},
      {passed(Verdict::jpeg), "JPEG", "JPEGs", true, " as BMP or PNG"},
      {passed(Verdict::gif), "GIF", "GIFs", true, " as BMP or PNG"},
      {t.not_files, "entry that is no file", "entries that are no files", true, nullptr},
      {passed(Verdict::other_file), "other file", "other files", false, nullptr},
  };
  std::string line;
  bool named = false;  // other files alone would say again what the count line says
  for (const Group& g : groups) {
    const std::vector<std::string>& names = g.names;
    if (names.empty()) continue;
    named = named || g.named;
    line += (line.empty() ? "passed over: " : ", ") +
            passed_group(names, g.one, g.many, g.named, g.fix);
  }
  // Empty also when nothing was passed over, so a caller can get no text at all.
  return named ? line : "";
}

// ---- A table of games --------------------------------------------------------

std::vector<std::string> table_columns() {
  std::vector<std::string> names{"picture"};
  // The cells' titles follow the order of the cells array, between the picture and the four
  // results; a change of that array moves the columns.
  for (const Cell& c : cells) names.push_back(c.what);
  for (const char* name : {"gathered total", "ZAQ", "market balance", "message"})
    names.push_back(name);
  return names;
}

std::string message_field(const Game& game) {
  std::string message = message_field(game.screen);
  // The replacement comes after the screen's own messages, as in "unsure; counted instead of its
  // copy a.bmp", and the separator is left out where there are none.
  if (!game.replaces.empty()) message += (message.empty() ? "" : "; ") + replace_field(game);
  return message;
}

std::string message_field(const ScreenReading& screen) {
  // An unsure game's results stand, and are marked.
  std::string message = unsure(screen) ? "unsure" : "";
  for (const std::string& m : screen.messages) {
    message += (message.empty() ? "" : "; ") + m;
  }
  return message;
}
