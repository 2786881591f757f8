// Comma-separated values.
#include "writers/csv.h"

#include "platform/utf.h"
#include "writers/texts.h"

std::string csv_header() {
  std::string line;
  for (const std::string& name : table_columns()) line += (line.empty() ? "" : ",") + name;
  return line + "\n";
}

std::string csv_line(const Game& game) {
  std::string line = csv_text(game.path);
  const ScreenReading& s = game.screen;
  const Results& r = game.results;
  for (int i = 0; i < cell_count; ++i) line += "," + (s.read ? std::to_string(s.readings[i]) : "");
  line += "," + (s.read ? std::to_string(r.g) : "");
  const bool market = s.read && r.market;
  line += "," + (market ? percent_text(r.ZAQ) : "");
  line += "," + (market ? std::to_string(r.Raznica) : "");
  return line + "," + csv_text(message_field(s)) + "\n";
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
    lines_.write(csv_line(game));
  }
  bool end(const Season&) override { return true; }

 private:
  Output &lines_, &messages_;
};

}  // namespace

std::unique_ptr<Writer> csv_writer(Output& lines, Output& messages) {
  return std::make_unique<CsvWriter>(lines, messages);
}
