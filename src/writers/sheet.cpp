// The parts of the workbook in SpreadsheetML (ECMA-376) that stand the
// same in every workbook ZAQ writes, or are filled from a few values: the
// package's parts, the sheet's head and tail, its styles and its comments.
#include "writers/sheet.h"

#include <algorithm>

#include "platform/utf.h"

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

namespace {

// Text for a header or footer, whose & starts a code.
std::string header_text(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '&' ? std::string("&&") : std::string(1, c);
  return xml_text(out);
}

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

// The parts before the sheet, in the order they are packaged.
const std::vector<ZipEntry>& fixed_parts() {
  static const std::vector<ZipEntry> parts = {
      {"[Content_Types].xml", content_types},
      {"_rels/.rels", package_relationships},
      {"xl/_rels/workbook.xml.rels", workbook_relationships},
      {"xl/styles.xml", styles},
      {"xl/worksheets/_rels/sheet1.xml.rels", sheet_relationships}};
  return parts;
}

const std::vector<const char*>& filled_parts() {
  static const std::vector<const char*> names = {"xl/worksheets/sheet1.xml", "xl/comments1.xml",
                                                 "xl/drawings/vmlDrawing1.vml", "xl/workbook.xml"};
  return names;
}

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
