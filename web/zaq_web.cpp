// The page's one entry into ZAQ: a picture's bytes and the text of a
// config.txt in, and what the console would print for that picture out, as
// JSON. The picture goes through the program's own reader and valuation,
// which open it by its name as they would open its file.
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

}  // namespace

extern "C" {

// Reads the picture `name`, of `size` bytes at `bytes`, with the
// coefficients of `config`. The text returned lasts until the next call.
EMSCRIPTEN_KEEPALIVE const char* zaq_read(const char* name, const unsigned char* bytes, int size,
                                          const char* config) {
  static std::string out;
  const Config c = parse_config(config);
  const std::string path = name;
  hold_file(path, bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
  const PictureReport report = report_picture(path, c.k);
  release_file();
  const ScreenReading& s = report.screen;
  out.clear();
  out += "{\"config\":";
  put_json(out, c.warnings);
  out += ",\"messages\":";
  put_json(out, s.messages);
  out += s.read ? ",\"read\":true,\"results\":" : ",\"read\":false,\"results\":";
  put_json(out, report.lines);
  out += ",\"width\":";
  put_number(out, s.width);
  out += ",\"height\":";
  put_number(out, s.height);
  out += s.bottom_up ? ",\"bottomUp\":true,\"cells\":[" : ",\"bottomUp\":false,\"cells\":[";
  for (int i = 0; i < cell_count; ++i) {
    const Cell& cell = cells[i];
    out += i ? ",{\"what\":" : "{\"what\":";
    put_json(out, cell.what);
    const std::int64_t bounds[] = {cell.x0, cell.x, cell.y0, cell.y};
    const char* const labels[] = {",\"rows\":[", ",", "],\"columns\":[", ","};
    for (int b = 0; b < 4; ++b) {
      out += labels[b];
      put_number(out, bounds[b]);
    }
    out += "],\"reading\":";
    if (s.read)
      put_number(out, s.readings[i]);
    else
      out += "null";
    out += '}';
  }
  out += "]}";
  return out.c_str();
}
}
