// The page's entries into ZAQ. A picture's bytes and the text of a config.txt
// go in, and what the console would print for that picture comes out, as
// JSON, with its readings, which the page keeps instead of the bytes; later
// the same readings are valued again with other coefficients. The picture
// goes through the program's own reader and valuation, which open it by its
// name as they would open its file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE  // built natively too, to be timed beside the page's
#endif

#include "config.h"
#include "platform/files.h"
#include "platform/names.h"
#include "run.h"

namespace {

// A JSON string, added to out: quotes, backslashes and control characters
// escaped; the rest, UTF-8 included, as it is.
void put_json(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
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

void put_number(std::string& out, std::int64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  out += text;
}

// The results of a picture, its fields of --csv among them.
void put_results(std::string& out, const std::string& name, const PictureReport& report) {
  out += "\"results\":";
  put_json(out, report.lines);
  out += ",\"g\":";
  put_number(out, report.g);
  out += report.market ? ",\"market\":true,\"ratio\":" : ",\"market\":false,\"ratio\":";
  put_json(out, report.market ? ratio_text(report.ZAQ * Extended(100)) : "");
  out += ",\"balance\":";
  put_number(out, report.Raznica);
  out += ",\"csv\":";
  put_json(out, csv_line(name, report));
  // As the console's summary writes them.
  const GameLine line = game_line(name, report.g, report.market, report.ZAQ, report.Raznica);
  out += ",\"line\":{\"gathered\":";
  put_json(out, line.gathered);
  out += ",\"ratio\":";
  put_json(out, line.ratio);
  out += ",\"balance\":";
  put_json(out, line.balance);
  out += '}';
}

std::string& answer() {
  static std::string out;  // lasts until the next call
  out.clear();
  return out;
}

}  // namespace

extern "C" {

// Reads the picture `name`, of `size` bytes at `bytes`, with the
// coefficients of `config`, whose warnings zaq_config gives.
EMSCRIPTEN_KEEPALIVE const char* zaq_read(const char* name, const unsigned char* bytes, int size,
                                          const char* config) {
  const std::string path = name;
  hold_file(path, bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
  const PictureReport report = report_picture(path, parse_config(config).k);
  release_file();
  const ScreenReading& s = report.screen;
  std::string& out = answer();
  out += "{\"messages\":";
  put_json(out, s.messages);
  out += s.read ? ",\"read\":true," : ",\"read\":false,";
  put_results(out, path, report);
  out += ",\"width\":";
  put_number(out, s.width);
  out += ",\"height\":";
  put_number(out, s.height);
  out += s.bottom_up ? ",\"bottomUp\":true,\"cells\":[" : ",\"bottomUp\":false,\"cells\":[";
  for (int i = 0; i < cell_count; ++i) {
    const Cell& cell = cells[i];
    out += i ? "," : "";
    const std::int64_t bounds[] = {cell.x0, cell.x, cell.y0, cell.y};
    const char* const labels[] = {"{\"rows\":[", ",", "],\"columns\":[", ","};
    for (int b = 0; b < 4; ++b) {
      out += labels[b];
      put_number(out, bounds[b]);
    }
    out += "],\"reading\":";
    put_number(out, s.readings[i]);
    out += ",\"digits\":";
    put_number(out, s.digits[i]);
    out += '}';
  }
  out += "]}";
  return out.c_str();
}

// Values again what zaq_read gave for the picture `name`: whether it was
// read, its 18 readings and their digits at `readings` and `digits`, and its
// messages, one a line, with the coefficients of `config`.
EMSCRIPTEN_KEEPALIVE const char* zaq_value(const char* name, const int* readings, const int* digits,
                                           int read, const char* messages, const char* config) {
  ScreenReading s;
  s.read = read != 0;
  for (int i = 0; i < cell_count; ++i) {
    s.readings[i] = readings[i];
    s.digits[i] = digits[i];
  }
  const std::string lines = messages;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    s.messages.push_back(lines.substr(at, end - at));
    at = end + 1;
  }
  const PictureReport report = value_screen(s, parse_config(config).k);
  std::string& out = answer();
  out += '{';
  put_results(out, name, report);
  out += '}';
  return out.c_str();
}

// 0 when the text is a coefficient as config.txt takes it, 1 when it is no
// number, 2 when it is one beyond the range of ordinary numbers.
EMSCRIPTEN_KEEPALIVE int zaq_coefficient(const char* text) {
  switch (check_coefficient(text)) {
    case Typed::number:
      return 0;
    case Typed::not_a_number:
      return 1;
    case Typed::out_of_range:
      break;
  }
  return 2;
}

// The warnings about a config.txt that the player dropped on the page.
EMSCRIPTEN_KEEPALIVE const char* zaq_config(const char* text) {
  std::string& out = answer();
  put_json(out, parse_config(text).warnings);
  return out.c_str();
}

// Whether the name a comes before b as Explorer lists them.
EMSCRIPTEN_KEEPALIVE int zaq_before(const char* a, const char* b) {
  return before_in_explorer(a, b) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zaq_csv_header() {
  std::string& out = answer();
  out = csv_header();
  return out.c_str();
}
}
