// Comma-separated values.
#include "writers/csv.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/utf.h"
#include "writers/texts.h"

std::string csv_header() {
  std::string line;
  for (const std::string& name : table_columns()) line += (line.empty() ? "" : ",") + name;
  return line + "\n";
}

namespace {

// A field after a comma, appended in place: a season writes a line a game.
void add_field(std::string& line, const std::string& text) {
  line += ',';
  line += text;
}

void add_number(std::string& line, long long n) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  line += ',';
  line.append(digits, end.ptr);
}

}  // namespace

std::string csv_line(const Game& game) {
  std::string line = csv_text(game.path);
  line.reserve(line.size() + 256);
  const ScreenReading& s = game.screen;
  const Results& r = game.results;
  const bool market = s.read && r.market;
  if (s.read) {
    for (int i = 0; i < cell_count; ++i) add_number(line, s.readings[i]);
    add_number(line, r.g);
  } else {
    line.append(cell_count + 1, ',');
  }
  add_field(line, market ? percent_text(r.ZAQ) : "");
  if (market)
    add_number(line, r.Raznica);
  else
    line += ',';
  add_field(line, csv_text(message_field(game)));
  line += '\n';
  return line;
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

std::string csv_text(const std::string& text) {
  // Two names of bytes that are not UTF-8 stay two names.
  std::string shown = utf8_keeping_bytes(text);
  if (!shown.empty() && std::string("=+-@\t\r").find(shown[0]) != std::string::npos)
    shown = "'" + shown;
  return csv_field(shown);
}

namespace {

class CsvWriter : public Writer {
 public:
  CsvWriter(Output& lines, Output& messages) : lines_(lines), messages_(messages) {}
  void begin() override { lines_.write(csv_header()); }
  void game(const Game& game) override {
    for (const std::string& m : game.screen.messages) messages_.write(shown_message(m));
    if (!game.repeats.empty()) {  // one row a game
      messages_.write(copy_note(game));
      return;
    }
    if (!game.replaces.empty()) {
      messages_.write(replace_note(game));
      held_.erase(std::remove_if(held_.begin(), held_.end(),
                                 [&](const Held& h) { return h.seq == game.replaced_seq; }),
                  held_.end());
    }
    // A row that may yet give way to a later picture of its game waits for
    // the season's end, and the rows after it, which stand after it.
    if (held_.empty() && !may_give_way(game)) {
      lines_.write(csv_line(game));
    } else {
      held_.push_back({game.seq, csv_line(game)});
    }
  }
  bool end(const Season&) override {
    for (const Held& h : held_) lines_.write(h.line);
    held_.clear();
    return true;
  }

 private:
  struct Held {
    int seq;
    std::string line;
  };
  Output &lines_, &messages_;
  std::vector<Held> held_;
};

}  // namespace

std::unique_ptr<Writer> csv_writer(Output& lines, Output& messages) {
  return std::make_unique<CsvWriter>(lines, messages);
}
