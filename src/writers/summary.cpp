// The summary's layout: the numbers' columns as wide as they need, the
// names with the rest of the line; on a narrow terminal each game on two
// lines, its name and then its numbers, or three where the numbers do not
// fit one, so that no line wraps.
#include "writers/summary.h"

#include <algorithm>
#include <cstring>

#include "platform/utf.h"

namespace {

// The header words of the number columns, on one line or two.
struct Heading {
  const char *one_line, *top, *bottom;
};
constexpr Heading headings[3] = {{"gathered total", "gathered", "total"},
                                 {"ZAQ", "", "ZAQ"},
                                 {"market balance", "market", "balance"}};

// A ratio split at its decimal point, "53.219884%" as "53" and ".219884%",
// so that ratios of any length line up there; "no market" stands apart.
struct Ratio {
  std::string whole, rest;
};
Ratio split_ratio(const std::string& ratio) {
  const std::size_t digits = ratio.find_first_not_of("-0123456789");
  if (ratio.empty() || digits == 0 || digits == std::string::npos) return {ratio, ""};
  return {ratio.substr(0, digits), ratio.substr(digits)};
}

std::string right(const std::string& text, std::size_t w) {
  return std::string(w > text.size() ? w - text.size() : 0, ' ') + text;
}

std::string left(const std::string& text, std::size_t w) {
  return text + std::string(w > text.size() ? w - text.size() : 0, ' ');
}

class Layout {
 public:
  Layout(const std::vector<GameLine>& games, const GameLine& season) {
    rows_.push_back(season);  // measured with the games, written last
    rows_.insert(rows_.begin(), games.begin(), games.end());
    // Names are padded by the columns a terminal gives them, not their bytes.
    for (GameLine& r : rows_) r.picture = printable(r.picture);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const GameLine& r = rows_[i];
      name_ = std::max(name_, text_width(r.picture));
      const Ratio ratio = split_ratio(r.ratio);
      if (!ratio.rest.empty()) {
        whole_ = std::max(whole_, ratio.whole.size());
        rest_ = std::max(rest_, ratio.rest.size());
      }
      values_[0] = std::max(values_[0], r.gathered.size());
      values_[1] = std::max(values_[1], r.ratio.size());
      values_[2] = std::max(values_[2], r.balance.size());
      if (i + 1 < rows_.size() && !r.mark.empty())
        game_marks_ = std::max(game_marks_, 3 + r.mark.size());
    }
    values_[1] = std::max(values_[1], whole_ + rest_);
    season_mark_ = rows_.back().mark.empty() ? 0 : 3 + rows_.back().mark.size();
    name_ = std::max(name_, std::string("picture").size());
  }

  std::string table(std::size_t columns) {
    const std::size_t marks = std::max(game_marks_, season_mark_);
    // As wide as it needs, where it fits: the header on one line, the names
    // well apart from the numbers.
    widen(false);
    if (columns == 0 || name_ + 6 + numbers() + marks <= columns)
      return one_line(6, name_, columns);
    // Otherwise the header's words on two lines and the names closer, and
    // then the season's mark below its line, before a name gives way.
    widen(true);
    if (name_ + 3 + numbers() + marks <= columns || name_ + 3 + numbers() + game_marks_ <= columns)
      return one_line(3, name_, columns);
    constexpr std::size_t narrow = 60;
    if (columns < narrow) return two_lines(columns);
    // The names give way to the numbers and the games' marks; the season's
    // mark goes below its line. A name shortened to fewer than 30 columns
    // tells little: then each game has a line for its name.
    const std::size_t used = 3 + numbers() + game_marks_;
    constexpr std::size_t shortest_name = 30;
    const std::size_t name = columns > used ? columns - used : 0;
    if (name < shortest_name) return two_lines(columns);
    return one_line(3, name, columns);
  }

 private:
  void widen(bool two) {
    two_ = two;
    for (int c = 0; c < 3; ++c) {
      const Heading& h = headings[c];
      width_[c] = std::max(values_[c], two ? std::max(std::strlen(h.top), std::strlen(h.bottom))
                                           : std::strlen(h.one_line));
    }
  }
  std::size_t numbers() const { return width_[0] + 3 + width_[1] + 3 + width_[2]; }

  // The numbers of a row, each right of its column, the ratio at its point.
  std::string numbers_of(const GameLine& r) const {
    const Ratio ratio = split_ratio(r.ratio);
    const std::string ratio_cell =
        ratio.rest.empty() ? r.ratio
                           : left(right(ratio.whole, whole_) + ratio.rest, whole_ + rest_);
    return right(r.gathered, width_[0]) + "   " + right(ratio_cell, width_[1]) + "   " +
           right(r.balance, width_[2]);
  }

  std::vector<std::string> heading_lines() const {
    std::vector<std::string> lines;
    const auto line = [this](const char* a, const char* b, const char* c) {
      return right(a, width_[0]) + "   " + right(b, width_[1]) + "   " + right(c, width_[2]);
    };
    if (two_) {
      lines.push_back(line(headings[0].top, headings[1].top, headings[2].top));
      lines.push_back(line(headings[0].bottom, headings[1].bottom, headings[2].bottom));
    } else {
      lines.push_back(line(headings[0].one_line, headings[1].one_line, headings[2].one_line));
    }
    return lines;
  }

  static std::string trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }

  // On a terminal, where a long table's header has scrolled away, the
  // season's line has the columns' titles above it again.
  bool titles_again(std::size_t columns) const {
    constexpr std::size_t many = 20;
    return columns && rows_.size() - 1 > many;
  }

  std::string one_line(std::size_t gap, std::size_t name, std::size_t columns) const {
    const auto named = [&](const std::string& n) {
      const std::string shown = shortened(n, name);
      return shown + std::string(name - text_width(shown) + gap, ' ');
    };
    std::string titles;
    const std::vector<std::string> heading = heading_lines();
    for (std::size_t i = 0; i < heading.size(); ++i)
      titles += trimmed(named(i + 1 == heading.size() ? "picture" : "") + heading[i]) + "\n";
    std::string table = titles;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const GameLine& r = rows_[i];
      if (i + 1 == rows_.size() && titles_again(columns)) table += titles;
      const std::string line = trimmed(named(r.picture) + numbers_of(r));
      const bool own_line =
          i + 1 == rows_.size() && columns && text_width(line) + 3 + r.mark.size() > columns;
      table += line + (r.mark.empty() ? "" : (own_line ? "\n  " : "   ") + r.mark) + "\n";
    }
    return table;
  }

  // Each row as its name, with its mark, over its numbers; where the
  // numbers do not fit one line, the gathered total over the ratio and the
  // balance.
  std::string two_lines(std::size_t columns) const {
    constexpr std::size_t indent = 2;
    const std::string in(indent, ' ');
    const bool three = columns && indent + numbers() > columns;
    const std::size_t balance = std::max(width_[2], std::strlen(headings[2].one_line));
    const auto pair = [&](const std::string& a, const std::string& b) {
      return right(a, width_[1]) + "   " + right(b, balance);
    };
    std::string titles = "picture\n";
    if (three) {
      titles += in + "gathered total\n" + trimmed(in + pair("ZAQ", "market balance")) + "\n";
    } else {
      for (const std::string& h : heading_lines()) titles += trimmed(in + h) + "\n";
    }
    std::string table = titles;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const GameLine& r = rows_[i];
      if (i + 1 == rows_.size() && titles_again(columns)) table += titles;
      const std::size_t mark = r.mark.empty() ? 0 : 3 + r.mark.size();
      const std::size_t room = columns > mark + 8 ? columns - mark : 8;
      table += shortened(r.picture, room) + (r.mark.empty() ? "" : "   " + r.mark) + "\n";
      if (!three) {
        table += trimmed(in + numbers_of(r)) + "\n";
        continue;
      }
      const Ratio ratio = split_ratio(r.ratio);
      const std::string ratio_cell =
          ratio.rest.empty() ? r.ratio
                             : left(right(ratio.whole, whole_) + ratio.rest, whole_ + rest_);
      table += in + r.gathered + "\n" + trimmed(in + pair(ratio_cell, r.balance)) + "\n";
    }
    return table;
  }

  std::vector<GameLine> rows_;
  std::size_t name_ = 0, values_[3] = {}, width_[3] = {}, whole_ = 0, rest_ = 0;
  std::size_t game_marks_ = 0, season_mark_ = 0;
  bool two_ = false;
};

}  // namespace

std::string summary_table(const std::vector<GameLine>& games, const GameLine& season,
                          std::size_t columns) {
  return Layout(games, season).table(columns);
}
