// The workbook: one sheet of the --csv rows, the season's line and the
// coefficients, in the parts that SpreadsheetML needs and no more
// (ECMA-376), packaged in a zip stored without compression. Each cell's text
// is inline, so no shared strings table is needed; a number is written in
// the invariant form that every language's spreadsheet reads as a number.
// The rows go out as the games come, so that a season of any length takes
// the same memory; the columns' widths, which stand before them, are
// written last, into room kept for them.
#include "writers/xlsx.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "bytes/crc32.h"
#include "picture/cells.h"
#include "platform/console.h"
#include "platform/utf.h"
#include "writers/texts.h"
#include "writers/zip.h"

namespace {

// Text for XML: its markup characters as entities; the characters XML
// cannot hold (controls, U+FFFE and U+FFFF) as U+FFFD; every byte that is
// not UTF-8 written out, as \xe8, so that two names stay two; and a
// carriage return as a reference, which a reader would otherwise take for a
// line end.
std::string xml_text(const std::string& text) {
  const std::string utf8 = utf8_keeping_bytes(text);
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

// The widest a column can be, and the widest the names and the messages
// get: longer ones wrap, so that a printed page keeps the results beside
// the names at a size that reads.
constexpr int widest = 255, widest_text = 40;

// The sheet's start: the header row and the names frozen, and each column
// as wide as its widest cell, with room for the spreadsheet's margins.
std::string sheet_head(const std::vector<int>& widths) {
  std::string cols;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const std::string n = std::to_string(c + 1);
    cols += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
            std::to_string(std::min(widths[c] + 2, widest)) + "\" customWidth=\"1\"/>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetViews><sheetView workbookViewId=\"0\">"
         "<pane xSplit=\"1\" ySplit=\"1\" topLeftCell=\"B2\" activePane=\"bottomRight\" "
         "state=\"frozen\"/>"
         "</sheetView></sheetViews><cols>" +
         cols + "</cols>";
}

// After the rows: the filter over the games' rows, and the page. It prints
// at its own size, pages across for the readings, each page with the
// header row and the names, and the grid that tells the rows apart.
std::string sheet_tail(const std::string& filtered) {
  return "</sheetData><autoFilter ref=\"" + filtered +
         "\"/>"
         "<printOptions gridLines=\"1\"/>"
         "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/>"
         "<pageSetup orientation=\"landscape\"/></worksheet>";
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
    "<sheets><sheet name=\"zaq\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
    "<definedNames><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">"
    "zaq!$A:$A,zaq!$1:$1</definedName></definedNames></workbook>";

const char* const workbook_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// The cells' styles, by their place in cellXfs.
enum Style {
  plain,
  ratio,
  bold,
  grouped,
  text_wraps,
  season_count,
  season_ratio,
  no_market,
  season_no_market,
  heading  // bold, its words wrapping
};

// Each style top-aligned, where a wrapped name makes its row taller. A
// ratio is a percentage with at least one decimal and up to the six that
// the ratio line writes; a count has its thousands grouped as the
// reader's language groups them; the header and the season's line are
// bold.
const char* const styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0#####%\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"10\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment vertical=\"top\"/></xf>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment vertical=\"top\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
    "applyAlignment=\"1\"><alignment vertical=\"top\"/></xf>"
    "<xf numFmtId=\"3\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment vertical=\"top\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment vertical=\"top\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"3\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFont=\"1\" applyAlignment=\"1\"><alignment vertical=\"top\"/>"
    "</xf>"
    "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFont=\"1\" applyAlignment=\"1\"><alignment vertical=\"top\"/>"
    "</xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment horizontal=\"right\" vertical=\"top\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
    "applyAlignment=\"1\"><alignment horizontal=\"right\" vertical=\"top\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
    "applyAlignment=\"1\"><alignment vertical=\"top\" wrapText=\"1\"/></xf></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// The parts before the sheet, in the order they are packaged.
const ZipEntry parts[] = {{"[Content_Types].xml", content_types},
                          {"_rels/.rels", package_relationships},
                          {"xl/workbook.xml", workbook},
                          {"xl/_rels/workbook.xml.rels", workbook_relationships},
                          {"xl/styles.xml", styles}};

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

namespace {

// A part that stands the same in every workbook ZAQ writes, as a zip's
// directory lists it.
struct FixedPart {
  const char* name;
  std::uint64_t size;
  std::uint32_t crc;
};

FixedPart fixed_part(const ZipEntry& part) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(part.bytes.data());
  return {part.name.c_str(), part.bytes.size(), crc32(0, bytes, part.bytes.size())};
}

// The fixed parts of the workbooks that ZAQ 1.1 wrote, one sheet of the
// CSV's columns, so that a season's workbook of before is still replaced.
constexpr FixedPart earlier[] = {{"[Content_Types].xml", 680, 0xcc79080a},
                                 {"_rels/.rels", 296, 0x82c75906},
                                 {"xl/workbook.xml", 281, 0x0941348d},
                                 {"xl/_rels/workbook.xml.rels", 424, 0x8a9642e0},
                                 {"xl/styles.xml", 856, 0x0c993a86}};

constexpr std::size_t fixed = sizeof parts / sizeof parts[0];
static_assert(sizeof earlier / sizeof earlier[0] == fixed, "the same parts");

// Whether the files are those of a workbook of this form: its parts
// stored, in its order, those that are always the same the same.
template <typename Part>
bool of_form(const std::vector<ZipListing>& files, const Part& part) {
  if (files.size() != fixed + 1) return false;
  for (std::size_t i = 0; i < fixed; ++i) {
    const ZipListing& f = files[i];
    const FixedPart p = part(i);
    if (f.method != 0 || f.name != p.name || f.size != p.size || f.crc != p.crc) return false;
  }
  return files[fixed].method == 0 && files[fixed].name == "xl/worksheets/sheet1.xml";
}

// A workbook of ZAQ's own, as this or an earlier ZAQ writes them, that
// nothing has saved since.
bool written_by_zaq(const std::string& path) {
  std::vector<ZipListing> files;
  if (!zip_directory(path, files)) return false;
  return of_form(files, [](std::size_t i) { return fixed_part(parts[i]); }) ||
         of_form(files, [](std::size_t i) { return earlier[i]; });
}

const std::string name_another = ", so ZAQ leaves it as it is: name another file after --xlsx";

std::string held_open(const std::string& name) {
  return "zaq: " + printable(name) +
         " is open in another program: close it in the spreadsheet that has it open, then run "
         "ZAQ again";
}

}  // namespace

WorkbookFile find_workbook(const std::string& name) {
  WorkbookFile file{name, linked_file(name), {}, ""};
  file.was = file_state(file.path);
  const FileState& was = file.was;
  const std::string shown = printable(name);
  if (!was.exists) return file;
  if (was.folder) {
    file.refusal = "zaq: " + shown + " is a folder: name the workbook to write after --xlsx";
  } else if (was.held_open) {
    file.refusal = held_open(name);
  } else if (was.read_only) {
    file.refusal = "zaq: " + shown + " is read-only" + name_another;
  } else if (!written_by_zaq(file.path)) {
    std::vector<ZipListing> files;
    const auto has = [&files](const char* part) {
      return std::any_of(files.begin(), files.end(),
                         [part](const ZipListing& f) { return f.name == part; });
    };
    const bool a_workbook =
        zip_directory(file.path, files) && has("[Content_Types].xml") && has("xl/workbook.xml");
    file.refusal = "zaq: " + shown +
                   (a_workbook ? " is a workbook that ZAQ did not write, or that was saved since"
                               : " is there already and is not a workbook") +
                   name_another;
  }
  return file;
}

namespace {

// The sheet's columns: the picture, its results and what was said of it,
// and then the eighteen readings in the cell table's order.
std::vector<std::string> sheet_columns() {
  std::vector<std::string> names{"picture", "gathered total", "ZAQ", "market balance", "message"};
  for (const Cell& c : cells) names.push_back(c.what);
  return names;
}
constexpr int gathered_column = 1, ratio_column = 2, balance_column = 3, message_column = 4,
              first_reading = 5;

// The rows of the sheet as they come, and the widest cell of each column.
class SheetRows {
 public:
  explicit SheetRows(ZipWriter& zip) : zip_(zip), widths_(sheet_columns().size(), 0) {}

  void start() {
    row_ = 0;
    std::fill(widths_.begin(), widths_.end(), 0);
    zip_.begin("xl/worksheets/sheet1.xml",
               sheet_head(std::vector<int>(widths_.size(), widest)).size());
    zip_.add("<sheetData>");
    start_row();
    const std::vector<std::string> columns = sheet_columns();
    for (std::size_t c = 0; c < columns.size(); ++c) text(static_cast<int>(c), columns[c], heading);
    end_row();
  }

  // A game's row; a copy's names the game it copies, and has no numbers,
  // which the game's row holds.
  void game(const Game& game) {
    const ScreenReading& s = game.screen;
    start_row();
    text(0, game.path, text_wraps);
    if (!game.repeats.empty()) {
      text(message_column, "the same game as " + game.repeats + ", counted once", text_wraps);
    } else {
      if (s.read)
        results(game.results.g, game.results.market, game.results.ZAQ, game.results.Raznica, false);
      const std::string message = message_field(s);
      if (!message.empty()) text(message_column, message, text_wraps);
      if (s.read)
        for (int i = 0; i < cell_count; ++i) count(first_reading + i, s.readings[i], grouped);
    }
    end_row();
    last_game_row_ = row_;
  }

  // After a blank row, the season's line; after another, the coefficients.
  void finish(const Season& season) {
    ++row_;
    start_row();
    const SeasonSum& sum = season.sum();
    const GameLine line = season_line(sum);
    text(0, line.picture, bold);
    Extended ZAQ;
    const bool market = sum.market(ZAQ);
    if (sum.games) results(sum.g, market, ZAQ, sum.Raznica, true);
    text(message_column, line.mark, bold);
    end_row();
    ++row_;
    const Coefficients& k = season.coefficients();
    const std::pair<const char*, Extended> coefficients[] = {
        {"ks", k.ks}, {"ki", k.ki}, {"kg", k.kg}};
    for (const auto& [name, value] : coefficients) {
      start_row();
      text(0, name);
      number(1, shortest_decimal(value));
      end_row();
    }
    zip_.add(sheet_tail(
        "A1:" + cell_name(static_cast<int>(widths_.size()) - 1, std::max(last_game_row_, 1))));
    const std::string head = sheet_head(widths_);
    const std::size_t room = sheet_head(std::vector<int>(widths_.size(), widest)).size();
    zip_.end(head + std::string(room - head.size(), ' '));
  }

 private:
  // A row's cells are kept until its end, when its height is known: a
  // line for each line of its tallest wrapped text.
  void start_row() {
    ++row_;
    cells_.clear();
    lines_ = 1;
  }
  void end_row() {
    // Calibri 11's line, as the spreadsheets space it.
    const std::string height =
        lines_ > 1 ? " ht=\"" + std::to_string(15 * lines_) + "\" customHeight=\"1\"" : "";
    zip_.add("<row r=\"" + std::to_string(row_) + "\"" + height + ">" + cells_ + "</row>");
  }

  // The lines a text wraps to in a column of `width` characters, breaking
  // at spaces, and inside a word only where it is wider than the column.
  static int wrapped_lines(const std::string& text, std::size_t width) {
    int lines = 1;
    std::size_t used = 0;
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      std::size_t word = text_width(text.substr(at, end - at));
      if (used > 0 && used + 1 + word > width) {
        ++lines;
        used = 0;
      }
      for (; word > width; word -= width) ++lines;
      used += (used > 0 ? 1 : 0) + word;
      at = end + 1;
    }
    return lines;
  }

  void fit(int column, std::size_t width, int most = widest) {
    int& w = widths_[static_cast<std::size_t>(column)];
    w = std::max(w, static_cast<int>(std::min<std::size_t>(width, static_cast<std::size_t>(most))));
  }

  static std::string style_of(Style style) {
    return style == plain ? "" : " s=\"" + std::to_string(static_cast<int>(style)) + "\"";
  }

  void text(int column, const std::string& t, Style style = plain) {
    cells_ += "<c r=\"" + cell_name(column, row_) + "\"" + style_of(style) +
              " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml_text(t) + "</t></is></c>";
    if (style == text_wraps) {
      fit(column, text_width(t), widest_text);
      lines_ = std::max(lines_, wrapped_lines(t, widest_text));
    } else if (style == heading) {
      // The header's words wrap in a column as wide as its numbers; its row
      // has room for two lines.
      std::size_t word = 0;
      for (std::size_t at = 0; at <= t.size(); at = std::min(t.find(' ', at), t.size()) + 1)
        word = std::max(word, text_width(t.substr(at, t.find(' ', at) - at)));
      fit(column, word);
      lines_ = 2;
    } else {
      fit(column, text_width(t));
    }
  }

  void number(int column, const std::string& n, Style style = plain) {
    cells_ +=
        "<c r=\"" + cell_name(column, row_) + "\"" + style_of(style) + "><v>" + n + "</v></c>";
    fit(column, n.size());
  }

  // A count with its thousands grouped: a separator for each three digits.
  void count(int column, std::int64_t n, Style style) {
    const std::string digits = std::to_string(n);
    number(column, digits, style);
    const std::size_t figures = digits.size() - (n < 0 ? 1 : 0);
    fit(column, digits.size() + (figures - 1) / 3);
  }

  // The gathered total, and the ratio, shown as the percentage it is with
  // at least one decimal, and the balance; or the words for no market.
  void results(std::int64_t g, bool market, Extended ZAQ, std::int64_t Raznica, bool season) {
    count(gathered_column, g, season ? season_count : grouped);
    if (!market) {
      text(ratio_column, "no market", season ? season_no_market : no_market);
      return;
    }
    const std::string percent = percent_text(ZAQ);
    number(ratio_column, percent_as_fraction(percent), season ? season_ratio : ratio);
    fit(ratio_column, percent.size() + (percent.find('.') == std::string::npos ? 3 : 1));
    count(balance_column, Raznica, season ? season_count : grouped);
  }

  ZipWriter& zip_;
  std::vector<int> widths_;
  int row_ = 0, last_game_row_ = 0;
  std::string cells_;  // of the row being written
  int lines_ = 1;      // the most a text of the row wraps to
};

// A sink over the new file that takes the workbook's place.
class FileSink : public Sink {
 public:
  explicit FileSink(ReplacingFile& file) : file_(file) {}
  bool write(const char* bytes, std::size_t n) override { return file_.write(bytes, n); }
  bool write_at(std::uint64_t at, const char* bytes, std::size_t n) override {
    return file_.write_at(static_cast<std::int64_t>(at), bytes, n);
  }

 private:
  ReplacingFile& file_;
};

// The workbook, written as the games come: to the file named, which takes
// the old one's place whole or not at all, saying where and how many games;
// or to an output, as the page takes it.
class XlsxWriter : public Writer {
 public:
  XlsxWriter(WorkbookFile file, Output* out) : file_(std::move(file)), out_(out) {}

  void begin() override {
    if (!out_) {
      replacing_ = std::make_unique<ReplacingFile>(file_.path, file_.was);
      sink_ = std::make_unique<FileSink>(*replacing_);
    } else {
      sink_ = std::make_unique<StringSink>();
    }
    zip_ = std::make_unique<ZipWriter>(*sink_);
    for (const ZipEntry& part : parts) {
      zip_->begin(part.name);
      zip_->add(part.bytes);
      zip_->end();
    }
    rows_ = std::make_unique<SheetRows>(*zip_);
    rows_->start();
    games_ = left_out_ = 0;
  }

  void game(const Game& game) override {
    if (!out_)
      for (const std::string& m : game.screen.messages) warn(shown_message(m));
    rows_->game(game);
    if (!game.repeats.empty()) {
      if (!out_) warn(copy_note(game));
      return;
    }
    (game.screen.read ? games_ : left_out_) += 1;
  }

  bool end(const Season& season) override {
    rows_->finish(season);
    if (out_) {
      if (!zip_->finish()) return false;  // past what a zip holds
      out_->write(static_cast<StringSink&>(*sink_).bytes);
      return true;
    }
    return commit();
  }

 private:
  // The workbook takes the old one's place, and the line says so, or why
  // not; a season of no game read would only lose the one there.
  bool commit() {
    const std::string name = printable(file_.name);
    if (games_ == 0) {
      warn("zaq: no game read: " + name + (file_.was.exists ? " left as it was" : " not written"));
      return false;
    }
    // A sink's failure is said by the file's commit.
    if (!zip_->finish() && zip_->too_large()) {
      warn("zaq: cannot write " + name +
           ": a workbook holds at most 4 GiB, and these pictures take more; write them to "
           "several workbooks");
      return false;
    }
    if (!replacing_->commit()) {
      const int error = replacing_->error();
      warn(replacing_->changed() ? "zaq: " + name +
                                       " changed while ZAQ read the pictures, so ZAQ left it as it "
                                       "is: run ZAQ again"
           : error == EBUSY ? held_open(file_.name)
                            : "zaq: cannot write " + name + ": " + std::strerror(error));
      return false;
    }
    warn("zaq: wrote " + name + ": " + counted(games_, " game", " games") +
         (left_out_ ? ", " + counted(left_out_, " picture", " pictures") + " left out" : ""));
    return true;
  }

  static std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  }

  WorkbookFile file_;
  Output* out_;
  std::unique_ptr<ReplacingFile> replacing_;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<ZipWriter> zip_;
  std::unique_ptr<SheetRows> rows_;
  int games_ = 0, left_out_ = 0;  // statistics screens read, and pictures not
};

}  // namespace

std::unique_ptr<Writer> workbook_writer(const WorkbookFile& file) {
  return std::make_unique<XlsxWriter>(file, nullptr);
}

std::unique_ptr<Writer> workbook_writer(Output& bytes) {
  return std::make_unique<XlsxWriter>(WorkbookFile{}, &bytes);
}
