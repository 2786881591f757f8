// Comma-separated values.
#include "csv.h"

#include "platform/console.h"
#include "platform/utf.h"
#include "report.h"
#include "writer.h"

// The order must match the fields csv_line appends: path, cells, total, ZAQ, balance, message. A
// column added here needs its field there.
std::vector<std::string> csv_columns() {
  std::vector<std::string> names{"picture"};
  for (const Cell& c : cells) names.push_back(c.what);
  for (const char* name : {"gathered total", "ZAQ", "market balance", "message"})
    names.push_back(name);
  return names;
}

std::string csv_header() {
  std::string line;
  for (const std::string& name : csv_columns()) line += (line.empty() ? "" : ",") + name;
  return line + "\n";
}

std::string message_field(const ScreenReading& screen) {
  // An unsure game's results stand, and are marked.
  std::string message = unsure(screen) ? "unsure" : "";
  for (const std::string& m : screen.messages) {
    // Drops the five characters of "zaq: ", so an unsure screen with the message "zaq: a" gives
    // "unsure; a".
    message += (message.empty() ? "" : "; ") + (m.compare(0, 5, "zaq: ") == 0 ? m.substr(5) : m);
  }
  return message;
}

std::string csv_line(const std::string& path, const Valued& picture) {
  std::string line = csv_text(path);
  const ScreenReading& s = picture.screen;
  const Results& r = picture.results;
  // An unread screen still gets its commas, with nothing between them, so later fields stay under
  // their headings.
  for (int i = 0; i < cell_count; ++i) line += "," + (s.read ? std::to_string(s.readings[i]) : "");
  line += "," + (s.read ? std::to_string(r.g) : "");
  const bool market = s.read && r.market;
  line += "," + (market ? ratio_text(r.ZAQ * Extended(100)) : "");
  // Numbers bypass csv_text, which would put an apostrophe before a negative balance.
  line += "," + (market ? std::to_string(r.Raznica) : "");
  return line + "," + csv_text(message_field(s)) + "\n";
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // Inner quotes are doubled: a"b becomes "a""b".
  for (const char c : text) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

std::string csv_text(const std::string& text) {
  std::string shown = utf8_from_utf16(utf16_from_utf8(text));
  // A spreadsheet may take text with such a start as a formula. The apostrophe goes in before
  // csv_field, whose opening quote would hide the first character: =1,2 becomes "'=1,2".
  if (!shown.empty() && std::string("=+-@\t\r").find(shown[0]) != std::string::npos)
    shown = "'" + shown;
  return csv_field(shown);
}

namespace {

class CsvWriter : public Writer {
 public:
  void begin() override { say(csv_header()); }
  void picture(const std::string& path, const Valued& picture) override {
    // Messages go to standard error as well as into the row's last field.
    for (const std::string& m : picture.screen.messages) warn(m);
    say(csv_line(path, picture));
  }
  void end(const Tally&) override {}
};

}  // namespace

std::unique_ptr<Writer> csv_writer() {
  return std::make_unique<CsvWriter>();
}
