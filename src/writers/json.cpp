// The page's JSON.
#include "writers/json.h"

#include <cstdio>
#include <utility>

#include "picture/kind.h"
#include "writers/texts.h"

void put_json(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 beyond ASCII are negative; without the cast they
    // would pass the test below 0x20 and be escaped one by one.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

void put_json(std::string& out, const std::vector<std::string>& lines) {
  out += '[';
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += ',';
    put_json(out, lines[i]);
  }
  out += ']';
}

namespace {

// The longest 64-bit value has 20 characters with its minus sign, so 24 hold it and the null.
void put_number(std::string& out, std::int64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  out += text;
}

void put_line(std::string& out, const GameLine& line) {
  out += "{\"picture\":";
  put_json(out, line.picture);
  out += ",\"gathered\":";
  put_json(out, line.gathered);
  out += ",\"ratio\":";
  put_json(out, line.ratio);
  out += ",\"balance\":";
  put_json(out, line.balance);
  out += ",\"mark\":";
  put_json(out, line.mark);
  out += '}';
}

// A game's results, as its card and its summary line show them.
void put_results(std::string& out, const Game& game) {
  const Results& r = game.results;
  const bool read = game.screen.read;
  out += "\"results\":";
  // A screen that was not read gives an empty string here, but every key is still written, so the
  // object has the same shape either way.
  put_json(out, read ? result_lines(r) : "");
  out += ",\"g\":";
  put_number(out, r.g);
  out += r.market ? ",\"market\":true,\"ratio\":" : ",\"market\":false,\"ratio\":";
  put_json(out, r.market ? percent_text(r.ZAQ) : "");
  out += ",\"balance\":";
  // Without a market this is the 0 that value() leaves in place; "market" tells it from a balance
  // that came to 0.
  put_number(out, r.Raznica);
  out += unsure(game.screen) ? ",\"unsure\":true" : ",\"unsure\":false";
  // As the console's summary writes them.
  out += ",\"line\":";
  put_line(out, game_line(game));
}

}  // namespace

std::string game_json(const Game& game) {
  const ScreenReading& s = game.screen;
  std::string out = "{\"name\":";
  put_json(out, game.name);
  out += ",\"seq\":";
  put_number(out, game.seq);
  out += ",\"repeats\":";
  put_json(out, game.repeats);
  // Counted in an earlier picture's place, which is a copy's card now.
  out += ",\"replaces\":";
  put_json(out, game.replaces);
  out += ",\"replacedSeq\":";
  put_number(out, game.replaced_seq);
  out += game.replaced_unsure ? ",\"replacedUnsure\":true" : ",\"replacedUnsure\":false";
  out += ",\"messages\":";
  // As standard error shows them.
  std::vector<std::string> shown;
  for (const std::string& m : s.messages) shown.push_back(shown_message(m));
  put_json(out, shown);
  // The comma at the end is for put_results, which starts with a bare key and adds neither comma
  // nor braces of its own.
  out += s.read ? ",\"read\":true," : ",\"read\":false,";
  put_results(out, game);
  out += ",\"width\":";
  put_number(out, s.width);
  out += ",\"height\":";
  put_number(out, s.height);
  out += s.bottom_up ? ",\"bottomUp\":true" : ",\"bottomUp\":false";
  // Each pair's text opens its array, the second also closing the first; the digits are closed
  // after the loop. Both pairs must have one type, or the list does not compile.
  for (const auto& list : {std::make_pair(",\"readings\":[", s.readings),
                           std::make_pair("],\"digits\":[", s.digits)}) {
    out += list.first;
    for (int i = 0; i < cell_count; ++i) {
      if (i) out += ',';
      put_number(out, list.second[i]);
    }
  }
  out += "],\"doubtful\":[";
  // One flag a cell, as 0 or 1: false, true, false at the start gives 0,1,0.
  for (int i = 0; i < cell_count; ++i)
    out += i ? (s.doubtful[i] ? ",1" : ",0") : (s.doubtful[i] ? "1" : "0");
  return out + "]}";
}

namespace {

// The pieces make one document only when begin, each game and end come in that order, begin and
// end once. A game is written at once and cannot be taken back, so one that is replaced later
// stays in the list, and the later one names it by "replacedSeq". The Output is held by reference
// and must outlive the writer.
class JsonWriter : public Writer {
 public:
  explicit JsonWriter(Output& out) : out_(out) {}
  void begin() override { out_.write("{\"games\":["); }
  void game(const Game& game) override {
    // The comma goes before each game but the first, since no game knows whether another follows.
    out_.write((first_ ? "" : ",") + game_json(game)), first_ = false;
  }
  bool end(const Season& season) override {
    std::string out = "],\"season\":{\"line\":";
    put_line(out, season_line(season.sum()));
    out += ",\"zaq\":";
    Extended ZAQ;
    // The condition runs first, so ZAQ is used only after market has returned true.
    put_json(out, season.sum().market(ZAQ) ? percent_text(ZAQ) : "");
    out += ",\"withMarket\":";
    put_number(out, season.sum().with_market);
    const Tally& tally = season.tally();
    out += "},\"count\":{\"count\":";
    put_json(out, tally.folders ? count_line(tally) : "");
    out += ",\"passed\":";
    put_json(out, tally.folders ? passed_line(tally) : "");
    // Closes "count" and then the object that begin opened.
    out_.write(out + "}}");
    return true;
  }

 private:
  Output& out_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<Writer> json_writer(Output& out) {
  return std::make_unique<JsonWriter>(out);
}

std::string layout_json(std::int64_t largest_file) {
  std::string out = "{\"cells\":[";
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    out += i ? ",{\"rows\":[" : "{\"rows\":[";
    // In a cell x runs over rows and y over columns; swapped, they would still compile.
    put_number(out, c.rows.x0);
    out += ',';
    put_number(out, c.rows.x);
    out += "],\"columns\":[";
    put_number(out, c.columns.y0);
    out += ',';
    put_number(out, c.columns.y);
    out += "],\"what\":";
    put_json(out, c.what);
    out += '}';
  }
  out += "],\"rows\":";
  put_json(out, std::vector<std::string>(std::begin(screen_rows), std::end(screen_rows)));
  out += ",\"columns\":";
  put_json(out, std::vector<std::string>(std::begin(screen_columns), std::end(screen_columns)));
  out += ",\"head\":";
  put_number(out, static_cast<std::int64_t>(head_bytes));
  out += ",\"largest\":";
  put_number(out, largest_file);
  return out + "}";
}

std::string ranges_json(const std::vector<Range>& ranges) {
  std::string out = "[";
  for (const Range& r : ranges) {
    // Longer than the opening bracket means that a range is already there: 0 to 54 and 100 to 200
    // give [[0,54],[100,200]], and no ranges give [].
    out += out.size() > 1 ? ",[" : "[";
    put_number(out, r.from);
    out += ',';
    put_number(out, r.to);
    out += ']';
  }
  return out + "]";
}

std::string config_json(const Config& config) {
  std::string out = "{\"warnings\":";
  put_json(out, config.warnings);
  // Paired with config.written by index, so the two orders must agree.
  const char* const names[] = {"ks", "ki", "kg"};
  for (int i = 0; i < 3; ++i) {
    out += ",\"";
    out += names[i];
    out += "\":";
    put_json(out, config.written[i]);
  }
  return out + "}";
}
