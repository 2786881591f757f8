// The workbook: one sheet of the --csv rows, in the parts that SpreadsheetML
// needs and no more (ECMA-376), packaged in a zip stored without
// compression. Each cell's text is inline, so no shared strings table is
// needed; a number is written in the invariant form that every language's
// spreadsheet reads as a number.
#include "out/xlsx.h"

#include <algorithm>
#include <cstring>

#include "out/texts.h"
#include "out/zip.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/utf.h"

namespace {

// Text for XML: its markup characters as entities; the characters XML
// cannot hold (controls, U+FFFE and U+FFFF) and every byte that is not
// UTF-8 as U+FFFD; and a carriage return as a reference, which a reader
// would otherwise take for a line end.
std::string xml_text(const std::string& text) {
  const std::string utf8 = utf8_from_utf16(utf16_from_utf8(text));
  const std::string replacement = "\xef\xbf\xbd";
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\r') {
      out += "&#13;";
    } else if (u < 0x20 && c != '\t' && c != '\n') {
      out += replacement;
    } else if (utf8.compare(i, 2, "\xef\xbf") == 0 && i + 2 < utf8.size() &&
               (utf8[i + 2] == '\xbe' || utf8[i + 2] == '\xbf')) {
      out += replacement;  // U+FFFE, U+FFFF: the UTF-8 is whole, so these are they
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A1, B1, ..., W1: the column's letters and the row's number.
std::string cell_name(int column, int row) {
  std::string letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

std::string text_cell(int column, int row, const std::string& text) {
  return "<c r=\"" + cell_name(column, row) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
         xml_text(text) + "</t></is></c>";
}

// Style 1 is the percentage format of styles.xml.
std::string number_cell(int column, int row, const std::string& number, bool percent = false) {
  return "<c r=\"" + cell_name(column, row) + "\"" + (percent ? " s=\"1\"" : "") + "><v>" + number +
         "</v></c>";
}

std::string sheet(const std::vector<Game>& games) {
  std::string rows;
  const std::vector<std::string> columns = table_columns();
  rows += "<row r=\"1\">";
  for (std::size_t c = 0; c < columns.size(); ++c)
    rows += text_cell(static_cast<int>(c), 1, columns[c]);
  rows += "</row>";
  int row = 1;
  for (const Game& game : games) {
    ++row;
    const ScreenReading& s = game.screen;
    const Results& r = game.results;
    rows += "<row r=\"" + std::to_string(row) + "\">" + text_cell(0, row, game.path);
    int column = 1;
    if (s.read) {
      for (int i = 0; i < cell_count; ++i)
        rows += number_cell(column++, row, std::to_string(s.readings[i]));
      rows += number_cell(column++, row, std::to_string(r.g));
      if (r.market) {
        rows += number_cell(column, row, percent_as_fraction(percent_text(r.ZAQ)), true);
        rows += number_cell(column + 1, row, std::to_string(r.Raznica));
      }
    }
    const std::string message = message_field(s);
    if (!message.empty()) rows += text_cell(static_cast<int>(columns.size()) - 1, row, message);
    rows += "</row>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

const char* const content_types =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

const char* const package_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

const char* const workbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"zaq\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

const char* const workbook_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// Style 0 as it comes, style 1 the ratio: a percentage with at least one
// decimal and up to the six that the ratio line writes.
const char* const styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0#####%\"/></numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

}  // namespace

std::string percent_as_fraction(const std::string& percent) {
  const bool negative = !percent.empty() && percent[0] == '-';
  std::string digits = percent.substr(negative ? 1 : 0);
  const std::size_t point = digits.find('.');
  std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  // Two places to the left: the last two digits of the whole part lead the
  // fraction.
  while (whole.size() < 2) whole.insert(whole.begin(), '0');
  fraction = whole.substr(whole.size() - 2) + fraction;
  whole.erase(whole.size() - 2);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (whole.empty()) whole = "0";
  const std::string number = fraction.empty() ? whole : whole + "." + fraction;
  return negative && number != "0" ? "-" + number : number;
}

bool xlsx_workbook(const std::vector<Game>& games, std::string& bytes) {
  return zip_stored({{"[Content_Types].xml", content_types},
                     {"_rels/.rels", package_relationships},
                     {"xl/workbook.xml", workbook},
                     {"xl/_rels/workbook.xml.rels", workbook_relationships},
                     {"xl/styles.xml", styles},
                     {"xl/worksheets/sheet1.xml", sheet(games)}},
                    bytes);
}

std::string workbook_refusal(const std::string& file) {
  const PathKind kind = path_kind(file);
  if (kind == PathKind::none) return {};
  if (kind == PathKind::folder)
    return "zaq: " + printable(file) + " is a folder: name the workbook to write after --xlsx";
  std::vector<std::string> names;
  if (kind == PathKind::file && zip_names(file, names) &&
      std::find(names.begin(), names.end(), "[Content_Types].xml") != names.end() &&
      std::find(names.begin(), names.end(), "xl/workbook.xml") != names.end())
    return {};
  return "zaq: " + printable(file) +
         " is there already and is not a workbook, so ZAQ leaves it as it is: name another "
         "file after --xlsx";
}

namespace {

// The workbook, written once every game is read: to the file named, whole
// or not at all, saying where and how many games; or to an output, as the
// page takes it.
class XlsxWriter : public Writer {
 public:
  XlsxWriter(std::string file, Output* out) : file_(std::move(file)), out_(out) {}

  void game(const Game& game) override {
    if (!out_)
      for (const std::string& m : game.screen.messages) warn(m);
    if (!game.repeats.empty()) {  // one row a game
      if (!out_) warn(copy_note(game));
      return;
    }
    games_.push_back(game);
  }

  bool end(const Season&) override {
    std::string bytes;
    if (!xlsx_workbook(games_, bytes)) {
      if (!out_)
        warn("zaq: cannot write " + printable(file_) +
             ": a workbook holds at most 4 GiB, and these pictures take more; write them to "
             "several workbooks");
      return false;
    }
    if (out_) {
      out_->write(bytes);
      return true;
    }
    ReplacingFile file(file_);
    if (!file.write(bytes.data(), bytes.size()) || !file.commit()) {
      warn("zaq: cannot write " + printable(file_) + ": " + std::strerror(file.error()));
      return false;
    }
    int games = 0;
    for (const Game& g : games_) games += g.screen.read ? 1 : 0;
    warn("zaq: wrote " + printable(file_) + ": " + std::to_string(games) +
         (games == 1 ? " game" : " games"));
    return true;
  }

 private:
  std::string file_;
  Output* out_;
  std::vector<Game> games_;
};

}  // namespace

std::unique_ptr<Writer> workbook_writer(const std::string& file) {
  return std::make_unique<XlsxWriter>(file, nullptr);
}

std::unique_ptr<Writer> workbook_writer(Output& bytes) {
  return std::make_unique<XlsxWriter>("", &bytes);
}
