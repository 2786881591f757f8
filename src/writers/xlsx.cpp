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
#include "writers/sheet.h"
#include "writers/texts.h"
#include "writers/zip.h"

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
const std::vector<FixedPart> zaq_1_1 = {{"[Content_Types].xml", 680, 0xcc79080a},
                                        {"_rels/.rels", 296, 0x82c75906},
                                        {"xl/workbook.xml", 281, 0x0941348d},
                                        {"xl/_rels/workbook.xml.rels", 424, 0x8a9642e0},
                                        {"xl/styles.xml", 856, 0x0c993a86}};
const std::vector<FixedPart> season_below = {{"[Content_Types].xml", 680, 0xcc79080a},
                                             {"_rels/.rels", 296, 0x82c75906},
                                             {"xl/workbook.xml", 399, 0xdad5d738},
                                             {"xl/_rels/workbook.xml.rels", 424, 0x8a9642e0},
                                             {"xl/styles.xml", 2107, 0x7e5d2c9d}};

// Whether the files are those of a workbook of this form: its fixed parts
// stored, in its order, each the same, and then the parts it fills, stored.
bool of_form(const std::vector<ZipListing>& files, const std::vector<FixedPart>& fixed,
             const std::vector<const char*>& filled) {
  if (files.size() != fixed.size() + filled.size()) return false;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    const ZipListing& f = files[i];
    if (f.method != 0 || f.name != fixed[i].name || f.size != fixed[i].size ||
        f.crc != fixed[i].crc)
      return false;
  }
  for (std::size_t i = 0; i < filled.size(); ++i) {
    const ZipListing& f = files[fixed.size() + i];
    if (f.method != 0 || f.name != filled[i]) return false;
  }
  return true;
}

// A workbook of ZAQ's own, as this or an earlier ZAQ writes them, that
// nothing has saved since.
bool written_by_zaq(const std::string& path) {
  std::vector<ZipListing> files;
  if (!zip_directory(path, files)) return false;
  std::vector<FixedPart> now;
  for (const ZipEntry& part : fixed_parts()) now.push_back(fixed_part(part));
  const std::vector<const char*> sheet_alone = {"xl/worksheets/sheet1.xml"};
  return of_form(files, now, filled_parts()) || of_form(files, season_below, sheet_alone) ||
         of_form(files, zaq_1_1, sheet_alone);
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
    if (may_give_way(game)) {
      // Room for the copy's row it may become, with a long name in it.
      row += std::string(512, ' ');
      giving_way_.push_back({game.seq, row_, game.path, row.size(), zip_.add_region(row)});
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
    if (only_food(k)) {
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
    std::size_t room, region;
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
    // The copy's row in the room of the row it was, the name of the game
    // it copies shortened where a very long one would not fit: a row cut
    // short would spoil the sheet.
    Game copy;
    copy.repeats = game.name;
    for (;;) {
      row_ = earlier->row - 1;
      start_row();
      text(0, earlier->path, plain, widest_text);
      text(message_column, copy_field(copy), plain, widest_text);
      const std::string row_bytes = end_row();
      if (row_bytes.size() <= earlier->room || copy.repeats.empty()) {
        zip_.rewrite(earlier->region, row_bytes);
        break;
      }
      const std::string shorter = shortened(copy.repeats, text_width(copy.repeats) / 2);
      copy.repeats = shorter.size() < copy.repeats.size() ? shorter : std::string();
    }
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
    for (const ZipEntry& part : fixed_parts()) {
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
