// The workbook: one sheet of the --csv rows, the season's line and the
// coefficients, in the parts that SpreadsheetML needs and no more
// (ECMA-376), packaged in a zip stored without compression. Each cell's text
// is inline, so no shared strings table is needed; a number is written in
// the invariant form that every language's spreadsheet reads as a number.
// The rows go out as the games come, so that a season of any length takes
// the same memory; the columns' widths, which stand before them, are
// written last, into room kept for them.
#include "out/xlsx.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "out/texts.h"
#include "out/zip.h"
#include "picture/crc32.h"
#include "platform/console.h"
#include "platform/utf.h"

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

// The widest a column can be.
constexpr int widest = 255;

// The sheet's start: the header row frozen above the rest, the page as wide
// as the sheet, and each column as wide as its widest cell, with room for
// the spreadsheet's margins.
std::string sheet_head(const std::vector<int>& widths) {
  std::string cols;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const std::string n = std::to_string(c + 1);
    cols += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
            std::to_string(std::min(widths[c] + 2, widest)) + "\" customWidth=\"1\"/>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>"
         "<sheetViews><sheetView workbookViewId=\"0\">"
         "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "</sheetView></sheetViews><cols>" +
         cols + "</cols>";
}

const char* const sheet_tail =
    "</sheetData>"
    "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/>"
    "<pageSetup orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/></worksheet>";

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

// A workbook of ZAQ's own, as it writes them, that nothing has saved since:
// its parts stored, in its order, those that are always the same the same.
bool written_by_zaq(const std::string& path) {
  std::vector<ZipListing> files;
  constexpr std::size_t fixed = sizeof parts / sizeof parts[0];
  if (!zip_directory(path, files) || files.size() != fixed + 1) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const ZipListing& f = files[i];
    if (f.method != 0) return false;
    if (i == fixed) return f.name == "xl/worksheets/sheet1.xml";
    const std::string& bytes = parts[i].bytes;
    if (f.name != parts[i].name || f.size != bytes.size() ||
        f.crc != crc32(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
      return false;
  }
  return false;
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
    const bool workbook =
        zip_directory(file.path, files) && has("[Content_Types].xml") && has("xl/workbook.xml");
    file.refusal = "zaq: " + shown +
                   (workbook ? " is a workbook that ZAQ did not write, or that was saved since"
                             : " is there already and is not a workbook") +
                   name_another;
  }
  return file;
}

namespace {

// The rows of the sheet as they come, and the widest cell of each column.
class SheetRows {
 public:
  explicit SheetRows(ZipWriter& zip) : zip_(zip), widths_(table_columns().size(), 0) {}

  void start() {
    row_ = 0;
    std::fill(widths_.begin(), widths_.end(), 0);
    zip_.begin("xl/worksheets/sheet1.xml",
               sheet_head(std::vector<int>(widths_.size(), widest)).size());
    zip_.add("<sheetData>");
    start_row();
    const std::vector<std::string> columns = table_columns();
    for (std::size_t c = 0; c < columns.size(); ++c) text(static_cast<int>(c), columns[c]);
    end_row();
  }

  void game(const Game& game) {
    const ScreenReading& s = game.screen;
    const Results& r = game.results;
    start_row();
    text(0, game.path);
    if (s.read) {
      int column = 1;
      for (int i = 0; i < cell_count; ++i) count(column++, s.readings[i]);
      count(column, r.g);
      if (r.market) results(r.ZAQ, r.Raznica);
    }
    const std::string message = message_field(s);
    if (!message.empty()) text(message_column(), message);
    end_row();
  }

  // After a blank row, the season's line; after another, the coefficients.
  void finish(const Season& season) {
    ++row_;
    start_row();
    const SeasonSum& sum = season.sum();
    const GameLine line = season_line(sum);
    text(0, line.picture);
    if (sum.games) count(gathered_column(), sum.g);
    Extended ZAQ;
    if (sum.market(ZAQ)) results(ZAQ, sum.Raznica);
    text(message_column(), line.mark);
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
    zip_.add(sheet_tail);
    const std::string head = sheet_head(widths_);
    const std::size_t room = sheet_head(std::vector<int>(widths_.size(), widest)).size();
    zip_.end(head + std::string(room - head.size(), ' '));
  }

 private:
  static int message_column() { return static_cast<int>(table_columns().size()) - 1; }
  static int gathered_column() { return 1 + cell_count; }

  void start_row() {
    ++row_;
    zip_.add("<row r=\"" + std::to_string(row_) + "\">");
  }
  void end_row() { zip_.add("</row>"); }

  void fit(int column, std::size_t width) {
    int& w = widths_[static_cast<std::size_t>(column)];
    w = std::max(w, static_cast<int>(std::min<std::size_t>(width, widest)));
  }

  void text(int column, const std::string& t) {
    zip_.add("<c r=\"" + cell_name(column, row_) +
             "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml_text(t) + "</t></is></c>");
    fit(column, text_width(t));
  }

  // Style 1 is the percentage format of styles.xml.
  void number(int column, const std::string& n, bool percent = false) {
    zip_.add("<c r=\"" + cell_name(column, row_) + "\"" + (percent ? " s=\"1\"" : "") + "><v>" + n +
             "</v></c>");
    fit(column, n.size());
  }

  void count(int column, std::int64_t n) { number(column, std::to_string(n)); }

  // The ratio, shown as the percentage it is with at least one decimal, and
  // the balance.
  void results(Extended ZAQ, std::int64_t Raznica) {
    const std::string percent = percent_text(ZAQ);
    const int column = gathered_column() + 1;
    number(column, percent_as_fraction(percent), true);
    fit(column, percent.size() + (percent.find('.') == std::string::npos ? 3 : 1));
    count(column + 1, Raznica);
  }

  ZipWriter& zip_;
  std::vector<int> widths_;
  int row_ = 0;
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
      for (const std::string& m : game.screen.messages) warn(m);
    if (!game.repeats.empty()) {  // one row a game
      if (!out_) warn(copy_note(game));
      return;
    }
    rows_->game(game);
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
