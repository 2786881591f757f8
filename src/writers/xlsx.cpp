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

// The sheet's start: the header row, the season's and the names frozen,
// and each column as wide as its widest cell, with room for the
// spreadsheet's margins.
std::string sheet_head(const std::vector<int>& widths) {
  std::string cols;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const std::string n = std::to_string(c + 1);
    cols += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
            std::to_string(std::min(widths[c] + 2, widest)) + "\" customWidth=\"1\"/>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheetViews><sheetView workbookViewId=\"0\">"
         "<pane xSplit=\"1\" ySplit=\"2\" topLeftCell=\"B3\" activePane=\"bottomRight\" "
         "state=\"frozen\"/>"
         "</sheetView></sheetViews><cols>" +
         cols + "</cols>";
}

// Text for a header or footer, whose & starts a code.
std::string header_text(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '&' ? std::string("&&") : std::string(1, c);
  return xml_text(out);
}

// After the rows: the filter over the games' rows, under the season's row,
// and the page. It prints at its own size, pages across for the readings,
// each page with the header row and the names, the grid that tells the rows
// apart, the season's title and the date above, and the page's number
// below; the comments are drawn where Excel looks for them.
std::string sheet_tail(const std::string& filtered, const std::string& title) {
  return "</sheetData><autoFilter ref=\"" + filtered +
         "\"/>"
         "<printOptions gridLines=\"1\"/>"
         "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/>"
         "<pageSetup orientation=\"landscape\"/>"
         "<headerFooter><oddHeader>&amp;L" +
         header_text(title) +
         "&amp;R&amp;D</oddHeader><oddFooter>&amp;CPage &amp;P of &amp;N</oddFooter>"
         "</headerFooter><legacyDrawing r:id=\"rId2\"/></worksheet>";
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
    "<Default Extension=\"vml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>"
    "<Override PartName=\"/xl/comments1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml\"/>"
    "</Types>";

const char* const package_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

// The workbook: its sheet, the rows and the column printed on every page,
// and the games' filter by the name that LibreOffice needs to show it.
std::string workbook(const std::string& filtered) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"zaq\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
         "<definedNames><definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" "
         "hidden=\"1\">" +
         filtered +
         "</definedName><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">"
         "zaq!$A:$A,zaq!$1:$1</definedName></definedNames></workbook>";
}

// The sheet's comments and their drawing.
const char* const sheet_relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\" "
    "Target=\"../comments1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing\" "
    "Target=\"../drawings/vmlDrawing1.vml\"/></Relationships>";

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
  heading,      // bold, its words wrapping
  doubted,      // a reading doubted, filled in amber
  no_digit,     // a cell where no digit was found, filled in grey
  season_text,  // bold, wrapping as a game's message does
};

// Each style top-aligned, where a wrapped name makes its row taller. A
// ratio is a percentage with at least one decimal and up to the six that
// the ratio line writes; a count has its thousands grouped as the
// reader's language groups them; the header and the season's line are
// bold; a doubted reading is filled amber, a cell of no digit grey.
const char* const styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0#####%\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"4\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFD966\"/>"
    "<bgColor indexed=\"64\"/></patternFill></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFD9D9D9\"/>"
    "<bgColor indexed=\"64\"/></patternFill></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"13\">"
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
    "applyAlignment=\"1\"><alignment vertical=\"top\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"3\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFill=\"1\" applyAlignment=\"1\"><alignment vertical=\"top\"/>"
    "</xf>"
    "<xf numFmtId=\"3\" fontId=\"0\" fillId=\"3\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFill=\"1\" applyAlignment=\"1\"><alignment vertical=\"top\"/>"
    "</xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
    "applyAlignment=\"1\"><alignment vertical=\"top\" wrapText=\"1\"/></xf></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// The parts before the sheet, in the order they are packaged.
const ZipEntry parts[] = {{"[Content_Types].xml", content_types},
                          {"_rels/.rels", package_relationships},
                          {"xl/_rels/workbook.xml.rels", workbook_relationships},
                          {"xl/styles.xml", styles},
                          {"xl/worksheets/_rels/sheet1.xml.rels", sheet_relationships}};
// And after them, as the season ends, the parts that it fills.
const char* const filled_parts[] = {"xl/worksheets/sheet1.xml", "xl/comments1.xml",
                                    "xl/drawings/vmlDrawing1.vml", "xl/workbook.xml"};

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

// The fixed parts of the workbooks that earlier ZAQs wrote, each followed
// by its sheet: ZAQ 1.1's, one sheet of the CSV's columns, and the next,
// with the season's line below the games; so that a season's workbook of
// before is still replaced.
constexpr FixedPart zaq_1_1[] = {{"[Content_Types].xml", 680, 0xcc79080a},
                                 {"_rels/.rels", 296, 0x82c75906},
                                 {"xl/workbook.xml", 281, 0x0941348d},
                                 {"xl/_rels/workbook.xml.rels", 424, 0x8a9642e0},
                                 {"xl/styles.xml", 856, 0x0c993a86}};
constexpr FixedPart season_below[] = {{"[Content_Types].xml", 680, 0xcc79080a},
                                      {"_rels/.rels", 296, 0x82c75906},
                                      {"xl/workbook.xml", 399, 0xdad5d738},
                                      {"xl/_rels/workbook.xml.rels", 424, 0x8a9642e0},
                                      {"xl/styles.xml", 2107, 0x7e5d2c9d}};
const char* const earlier_filled[] = {"xl/worksheets/sheet1.xml"};

// Whether the files are those of a workbook of this form: its fixed parts
// stored, in its order, each the same, and then the parts it fills, stored.
template <std::size_t fixed, std::size_t filled>
bool of_form(const std::vector<ZipListing>& files, const FixedPart (&part)[fixed],
             const char* const (&filled_names)[filled]) {
  if (files.size() != fixed + filled) return false;
  for (std::size_t i = 0; i < fixed; ++i) {
    const ZipListing& f = files[i];
    if (f.method != 0 || f.name != part[i].name || f.size != part[i].size || f.crc != part[i].crc)
      return false;
  }
  for (std::size_t i = 0; i < filled; ++i)
    if (files[fixed + i].method != 0 || files[fixed + i].name != filled_names[i]) return false;
  return true;
}

// A workbook of ZAQ's own, as this or an earlier ZAQ writes them, that
// nothing has saved since.
bool written_by_zaq(const std::string& path) {
  std::vector<ZipListing> files;
  if (!zip_directory(path, files)) return false;
  FixedPart now[sizeof parts / sizeof parts[0]];
  for (std::size_t i = 0; i < sizeof parts / sizeof parts[0]; ++i) now[i] = fixed_part(parts[i]);
  return of_form(files, now, filled_parts) || of_form(files, season_below, earlier_filled) ||
         of_form(files, zaq_1_1, earlier_filled);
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
// the eighteen readings in the cell table's order, and what the season's
// row alone holds: the mean, best and worst of its games' own ratios.
std::vector<std::string> sheet_columns() {
  std::vector<std::string> names{"picture", "gathered total", "ZAQ", "market balance", "message"};
  for (const Cell& c : cells) names.push_back(c.what);
  for (const char* n : {"mean ZAQ of a game", "best ZAQ of a game", "worst ZAQ of a game"})
    names.push_back(n);
  return names;
}
constexpr int gathered_column = 1, ratio_column = 2, balance_column = 3, message_column = 4,
              first_reading = 5, mean_column = first_reading + cell_count;

// A comment on a cell, and its note's drawing where Excel looks for it.
struct Comment {
  int column, row;
  std::string text;
};

std::string comments_part(const std::vector<Comment>& comments) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<authors><author>ZAQ</author></authors><commentList>";
  for (const Comment& c : comments)
    out += "<comment ref=\"" + cell_name(c.column, c.row) +
           "\" authorId=\"0\"><text><t xml:space=\"preserve\">" + xml_text(c.text) +
           "</t></text></comment>";
  return out + "</commentList></comments>";
}

std::string drawing_part(const std::vector<Comment>& comments) {
  std::string out =
      "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
      "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"1\"/></o:shapelayout>"
      "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
      "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
      "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
  int id = 1025;
  for (const Comment& c : comments) {
    const std::string row = std::to_string(c.row - 1), column = std::to_string(c.column);
    out += "<v:shape id=\"_x0000_s" + std::to_string(id++) +
           "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;"
           "margin-top:1.5pt;width:180pt;height:60pt;z-index:1;visibility:hidden\" "
           "fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
           "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
           "<v:textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div>"
           "</v:textbox><x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/>"
           "<x:Anchor>" +
           std::to_string(c.column + 1) + ", 15, " + row + ", 2, " + std::to_string(c.column + 4) +
           ", 15, " + std::to_string(c.row + 3) +
           ", 16</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" + row + "</x:Row><x:Column>" +
           column + "</x:Column></x:ClientData></v:shape>";
  }
  return out + "</xml>";
}

// What the fills of the readings say, on the header's first reading.
const char* const legend =
    "Readings filled amber are doubted: the screenshot may show them wrong, and each cell's "
    "comment says why. Grey ones show no digit. Save the screenshot again with the mouse "
    "pointer and other windows off the numbers.";

// Room kept under the header for the season's row, which is written last:
// its numbers, and the names of its best and worst games.
constexpr std::size_t season_room = 16384;

// The rows of the sheet as they come, and the widest cell of each column.
// Under the header, room for the season's row; the row of a game that may
// yet give way to a later picture of it is written in room of its own, to
// become a copy's row if it does.
class SheetRows {
 public:
  explicit SheetRows(ZipWriter& zip) : zip_(zip), widths_(sheet_columns().size(), 0) {}

  void start() {
    row_ = 0;
    std::fill(widths_.begin(), widths_.end(), 0);
    comments_.clear();
    giving_way_.clear();
    zip_.begin("xl/worksheets/sheet1.xml",
               sheet_head(std::vector<int>(widths_.size(), widest)).size());
    zip_.add("<sheetData>");
    start_row();
    const std::vector<std::string> columns = sheet_columns();
    for (std::size_t c = 0; c < columns.size(); ++c) text(static_cast<int>(c), columns[c], heading);
    comments_.push_back({first_reading, row_, legend});
    zip_.add(end_row());
    ++row_;  // the season's
    season_region_ = zip_.add_region(std::string(season_room, ' '));
  }

  // A game's row; a copy's names the game it copies, on one line, and has
  // no numbers, which the game's row holds. True where an earlier game's
  // row became a copy's for it.
  bool game(const Game& game) {
    const bool replaced = !game.replaces.empty() && become_copy(game);
    start_row();
    if (!game.repeats.empty()) {
      text(0, game.path, plain, widest_text);
      text(message_column, copy_field(game), plain, widest_text);
      zip_.add(end_row());
      last_game_row_ = row_;
      return replaced;
    }
    const ScreenReading& s = game.screen;
    text(0, game.path, text_wraps);
    if (s.read)
      results(game.results.g, game.results.market, game.results.ZAQ, game.results.Raznica, false);
    const std::string message = message_field(game);
    if (!message.empty()) text(message_column, message, text_wraps);
    if (s.read) readings(s);
    std::string row = end_row();
    if (s.read && may_give_way(game)) {
      // Room for the copy's row it may become, with a long name in it.
      row += std::string(512, ' ');
      giving_way_.push_back({game.seq, row_, game.path, zip_.add_region(row)});
    } else {
      zip_.add(row);
    }
    last_game_row_ = row_;
    return replaced;
  }

  // After a blank row, the coefficients; then the season's row in its room,
  // the comments, and the workbook that names the filter over the games.
  void finish(const Season& season) {
    const std::string filtered =
        "A2:" + cell_name(static_cast<int>(widths_.size()) - 1, std::max(last_game_row_, 2));
    const int after = row_;
    row_ = after + 1;
    const Coefficients& k = season.coefficients();
    const std::pair<const char*, Extended> coefficients[] = {
        {"ks", k.ks}, {"ki", k.ki}, {"kg", k.kg}};
    for (const auto& [name, value] : coefficients) {
      start_row();
      text(0, name);
      number(1, shortest_decimal(value));
      zip_.add(end_row());
    }
    if (k.ks == Extended(0) && k.ki == Extended(0) && k.kg == Extended(0)) {
      start_row();
      text(0, only_food_valued());
      zip_.add(end_row());
    }
    season_row(season.sum());
    zip_.add(sheet_tail(filtered, title(season.sum())));
    const std::string head = sheet_head(widths_);
    const std::size_t room = sheet_head(std::vector<int>(widths_.size(), widest)).size();
    zip_.end(head + std::string(room - head.size(), ' '));
    for (const auto& [name, bytes] :
         {std::pair<const char*, std::string>{"xl/comments1.xml", comments_part(comments_)},
          {"xl/drawings/vmlDrawing1.vml", drawing_part(comments_)},
          {"xl/workbook.xml", workbook("zaq!" + absolute(filtered))}}) {
      zip_.begin(name);
      zip_.add(bytes);
      zip_.end();
    }
  }

 private:
  struct GivingWay {
    int seq, row;
    std::string path;
    std::size_t region;
  };

  static std::string absolute(const std::string& range) {
    std::string out = "$";
    for (const char c : range) {
      const bool digit = c >= '0' && c <= '9';
      if (digit && !out.empty() && !(out.back() >= '0' && out.back() <= '9')) out += '$';
      out += c;
      if (c == ':') out += '$';
    }
    return out;
  }

  static std::string title(const SeasonSum& sum) {
    return "ZAQ: a season of " + std::to_string(sum.games) + (sum.games == 1 ? " game" : " games");
  }

  // The row of the earlier picture of the game, now counted as this one,
  // written again as the copy it is.
  bool become_copy(const Game& game) {
    const auto earlier =
        std::find_if(giving_way_.begin(), giving_way_.end(),
                     [&](const GivingWay& g) { return g.seq == game.replaced_seq; });
    if (earlier == giving_way_.end()) return false;
    const int row = row_;
    const std::string cells = cells_;
    const int lines = lines_;
    row_ = earlier->row - 1;
    start_row();
    Game copy;
    copy.repeats = game.name;
    text(0, earlier->path, plain, widest_text);
    text(message_column, copy_field(copy), plain, widest_text);
    zip_.rewrite(earlier->region, end_row());
    giving_way_.erase(earlier);
    row_ = row;
    cells_ = cells;
    lines_ = lines;
    return true;
  }

  // The eighteen readings; a doubted one filled, with why in its comment,
  // and one of no digit.
  void readings(const ScreenReading& s) {
    for (int i = 0; i < cell_count; ++i) {
      const int column = first_reading + i;
      if (s.digits[i] == 0) {
        count(column, s.readings[i], no_digit);
        comments_.push_back({column, row_, "No digit was found in this cell."});
      } else if (s.doubtful[i]) {
        count(column, s.readings[i], doubted);
        comments_.push_back({column, row_, std::string("Doubted: ") + doubt_words(s.why[i]) + "."});
      } else {
        count(column, s.readings[i], grouped);
      }
    }
  }

  // The season's row, in its room under the header: its results, what it
  // counts, its games' mean, best and worst ratios, and its readings' totals.
  void season_row(const SeasonSum& sum) {
    for (const bool named : {true, false}) {
      row_ = 1;
      start_row();
      const GameLine line = season_line(sum);
      text(0, line.picture, bold);
      Extended ZAQ;
      const bool market = sum.market(ZAQ);
      if (sum.games) results(sum.g, market, ZAQ, sum.Raznica, true);
      std::string mark = line.mark;
      Extended mean;
      const bool ratios = sum.mean(mean);
      if (ratios && named)
        mark += "; best ZAQ: " + printable(sum.best.name) + ", worst: " + printable(sum.worst.name);
      text(message_column, mark, season_text);
      for (int i = 0; i < cell_count && sum.games; ++i)
        count(first_reading + i, sum.readings[i], season_count);
      if (ratios) {
        ratio(mean_column, mean, season_ratio);
        ratio(mean_column + 1, sum.best.ZAQ, season_ratio);
        ratio(mean_column + 2, sum.worst.ZAQ, season_ratio);
      }
      const std::string row = end_row();
      if (row.size() <= season_room || !named) {
        zip_.rewrite(season_region_, row);
        return;
      }
    }
  }

  // A row's cells are kept until its end, when its height is known: a
  // line for each line of its tallest wrapped text.
  void start_row() {
    ++row_;
    cells_.clear();
    lines_ = 1;
  }
  std::string end_row() const {
    // Calibri 11's line, as the spreadsheets space it.
    const std::string height =
        lines_ > 1 ? " ht=\"" + std::to_string(15 * lines_) + "\" customHeight=\"1\"" : "";
    return "<row r=\"" + std::to_string(row_) + "\"" + height + ">" + cells_ + "</row>";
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

  // A text; `most` the widest it makes its column where it does not wrap.
  void text(int column, const std::string& t, Style style = plain, int most = widest) {
    cells_ += "<c r=\"" + cell_name(column, row_) + "\"" + style_of(style) +
              " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml_text(t) + "</t></is></c>";
    if (style == text_wraps || style == season_text) {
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
      fit(column, text_width(t), most);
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
    ratio(ratio_column, ZAQ, season ? season_ratio : Style::ratio);
    count(balance_column, Raznica, season ? season_count : grouped);
  }

  // A ratio, as the percentage it is with at least one decimal.
  void ratio(int column, Extended ZAQ, Style style) {
    const std::string percent = percent_text(ZAQ);
    number(column, percent_as_fraction(percent), style);
    fit(column, percent.size() + (percent.find('.') == std::string::npos ? 3 : 1));
  }

  ZipWriter& zip_;
  std::vector<int> widths_;
  int row_ = 0, last_game_row_ = 0;
  std::string cells_;  // of the row being written
  int lines_ = 1;      // the most a text of the row wraps to
  std::vector<Comment> comments_;
  std::vector<GivingWay> giving_way_;
  std::size_t season_region_ = 0;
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
    const bool replaced = rows_->game(game);
    if (!game.repeats.empty()) {
      if (!out_) warn(copy_note(game));
      return;
    }
    if (!game.replaces.empty() && !out_) warn(replace_note(game));
    if (replaced) --games_;  // the earlier picture's row is a copy's now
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
