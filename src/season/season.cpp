// The season: every picture goes through take(), which values it, finds
// whether it repeats a game kept, counts it, and sums it.
#include "season/season.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/utf.h"
#include "reading/screen.h"

Season::Season(const Coefficients& k, bool keep_games)
    : reader_(std::make_unique<PictureReader>()), k_(k), keep_(keep_games) {}

Season::~Season() = default;

Game Season::read(const std::string& path, const std::string& name, bool in_folder) {
  Game game;
  game.path = path;
  game.name = name;
  game.screen = reader_->read(path, printable(path));
  game.in_folder = in_folder;
  return take(std::move(game));
}

Game Season::read(Source& source, const std::string& name, bool in_folder) {
  Game game;
  game.path = game.name = name;
  game.screen = reader_->read(source, name);
  game.in_folder = in_folder;
  return take(std::move(game));
}

Game Season::enter(const std::string& name, const std::string& message, bool in_folder) {
  Game game;
  game.path = game.name = name;
  game.screen.messages.push_back(message);
  game.screen.verdict = Verdict::damaged;
  game.in_folder = in_folder;
  return take(std::move(game));
}

void Season::folder_read() {
  tally_.folders = true;
  ++folders_;
}

void Season::pass_over(const std::string& name) {
  tally_.not_files.push_back(name);
}

namespace {

// What makes two pictures the same game: their eighteen numbers, and in
// which cells a number was found. Kept as a 64-bit sum of them, whose
// chance of two games' meeting by accident is nil, so that a season of any
// length keeps a few bytes a game.
std::uint64_t readings_key(const ScreenReading& s) {
  std::uint64_t key = 0xcbf29ce484222325u;  // FNV-1a
  const auto mix = [&key](std::uint32_t v) {
    for (int b = 0; b < 4; ++b) {
      key ^= v >> (8 * b) & 0xffu;
      key *= 0x100000001b3u;
    }
  };
  for (int i = 0; i < cell_count; ++i) {
    mix(static_cast<std::uint32_t>(s.readings[i]));
    mix(static_cast<std::uint32_t>(s.digits[i]));
  }
  return key;
}

}  // namespace

Game Season::take(Game game) {
  value_game(game, k_);
  game.seq = taken_++;
  // The count is of files, each read once: a copy is a statistics screen
  // read, and its game is summed once.
  game.shown = tally_game(tally_, game);
  if (!game.shown) {
    if (keep_) games_.push_back(game);
    return game;
  }
  if (!game.screen.read) {
    sum_.add(game);
    if (keep_) games_.push_back(game);
    return game;
  }
  // Two pictures of the same numbers are one game, read twice: the same
  // file named again, a copy under another name, a screenshot saved again.
  const std::uint64_t key = readings_key(game.screen);
  // Of two as good, the first taken counts: in a folder, the first by name.
  const int rank = count_rank(game);
  const auto found = counted_.find(key);
  if (found == counted_.end()) {
    counted_.emplace(key, Counted{static_cast<std::uint32_t>(names_.size()),
                                  static_cast<std::uint32_t>(game.name.size()), game.seq, rank});
    names_ += game.name;
    sum_.add(game);
  } else {
    Counted& c = found->second;
    const std::string earlier = counted_name(c);
    if (rank > c.rank) {
      game.replaces = earlier;
      game.replaced_seq = c.seq;
      game.replaced_unsure = c.rank < sure_rank && rank >= sure_rank;
      // The same numbers, valued alike: only an unsure game's share, left
      // out, gives way to this one's.
      if (c.rank < sure_rank) {
        --sum_.left_out;
        sum_.add(game);
      } else {
        sum_.counted_as(c.seq, game.seq, game.name);
      }
      if (keep_) games_[static_cast<std::size_t>(c.seq)].repeats = game.name;
      c = Counted{static_cast<std::uint32_t>(names_.size()),
                  static_cast<std::uint32_t>(game.name.size()), game.seq, rank};
      names_ += game.name;
    } else {
      game.repeats = earlier;
    }
  }
  if (keep_) games_.push_back(game);
  return game;
}

void Season::value_again(const Coefficients& k) {
  // Taken again in their order, they are summed as they were.
  k_ = k;
  std::vector<Game> games = std::move(games_);
  const Tally tally = tally_;
  const int folders = folders_;
  clear();
  for (Game& g : games) {
    g.repeats.clear();
    g.replaces.clear();
    g.replaced_seq = -1;
    g.replaced_unsure = false;
    take(std::move(g));
  }
  tally_.folders = tally.folders;
  tally_.not_files = tally.not_files;
  folders_ = folders;
}

void Season::clear() {
  tally_ = Tally{};
  sum_ = SeasonSum{};
  games_.clear();
  counted_.clear();
  names_.clear();
  taken_ = 0;
  folders_ = 0;
}

// ---- Kept as text ------------------------------------------------------------

// A line for each game, its fields apart by tabs; in its texts a tab, a line
// end and a backslash are written escaped, so that any name is kept whole.

namespace {

// The second form keeps why each doubted cell was doubted, after which
// cells; the first, which a page may still hold, does not.
const char* const heading = "zaq season 2";
const char* const first_heading = "zaq season 1";

std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text)
    out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

bool unescaped(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    const char c = text[i];
    if (c != '\\' && c != 't' && c != 'n') return false;
    out += c == 't' ? '\t' : c == 'n' ? '\n' : '\\';
  }
  return true;
}

template <typename T>
std::string numbers(const T (&values)[cell_count]) {
  std::string out;
  for (int i = 0; i < cell_count; ++i)
    out += (i ? " " : "") + std::to_string(static_cast<long long>(values[i]));
  return out;
}

// Why each cell was doubted, as numbers.
std::string why_numbers(const ScreenReading& s) {
  std::string out;
  for (int i = 0; i < cell_count; ++i)
    out += (i ? " " : "") + std::to_string(static_cast<int>(s.why[i]));
  return out;
}

// The whole numbers of `text`, apart by single spaces, into `values`:
// false unless it holds as many as they, each in range. Read without the
// C++ streams, whose locales would weigh on every run of the program.
template <typename T, std::size_t n>
bool read_numbers(const std::string& text, T (&values)[n]) {
  const char* at = text.data();
  const char* const end = at + text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (at == end || *at++ != ' ')) return false;
    long long v = 0;
    const auto [next, problem] = std::from_chars(at, end, v);
    if (problem != std::errc() || v < std::numeric_limits<T>::min() ||
        v > std::numeric_limits<T>::max())
      return false;
    values[i] = static_cast<T>(v);
    at = next;
  }
  return at == end;
}

}  // namespace

std::string Season::saved() const {
  std::string out = std::string(heading) + "\t" + std::to_string(folders_) + "\n";
  for (const Game& g : games_) {
    const ScreenReading& s = g.screen;
    out += escaped(g.path) + "\t" + escaped(g.name) + "\t" + (g.in_folder ? "f" : "-") +
           (s.read ? "r" : "-") + (s.opened ? "o" : "-") + (s.bottom_up ? "u" : "-") + "\t" +
           std::to_string(static_cast<int>(s.verdict)) + "\t" + std::to_string(s.width) + " " +
           std::to_string(s.height) + "\t" + numbers(s.readings) + "\t" + numbers(s.digits) + "\t" +
           numbers(s.doubtful) + "\t" + why_numbers(s);
    // Each message as standard error shows it, as seasons were kept before.
    for (const std::string& m : s.messages) out += "\t" + escaped("zaq: " + m);
    out += "\n";
  }
  return out;
}

namespace {

// The pieces of `text` between each `mark`, empty ones among them.
std::vector<std::string> pieces(const std::string& text, char mark) {
  std::vector<std::string> found;
  for (std::size_t at = 0;;) {
    const std::size_t next = text.find(mark, at);
    found.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return found;
    at = next + 1;
  }
}

// A game from its line, of the first form or the second; false when the
// line is not one saved() wrote.
bool game_from(const std::string& line, bool second, Game& g) {
  const std::vector<std::string> fields = pieces(line, '\t');
  const std::size_t messages = second ? 9 : 8;
  if (fields.size() < messages || fields[2].size() != 4) return false;
  ScreenReading& s = g.screen;
  const int verdict = std::atoi(fields[3].c_str());
  std::int64_t size[2] = {};
  if (verdict < 0 || verdict >= verdict_count || !unescaped(fields[0], g.path) ||
      !unescaped(fields[1], g.name) || !read_numbers(fields[4], size) ||
      !read_numbers(fields[5], s.readings) || !read_numbers(fields[6], s.digits) ||
      !read_numbers(fields[7], s.doubtful))
    return false;
  if (second) {
    int why[cell_count];
    if (!read_numbers(fields[8], why)) return false;
    for (int i = 0; i < cell_count; ++i) {
      if (why[i] < 0 || why[i] > static_cast<int>(Doubt::zero)) return false;
      s.why[i] = static_cast<Doubt>(why[i]);
    }
  }
  s.width = size[0];
  s.height = size[1];
  const std::string flags = fields[2];
  g.in_folder = flags[0] == 'f';
  s.read = flags[1] == 'r';
  s.opened = flags[2] == 'o';
  s.bottom_up = flags[3] == 'u';
  s.verdict = static_cast<Verdict>(verdict);
  for (std::size_t i = messages; i < fields.size(); ++i) {
    std::string message;
    if (!unescaped(fields[i], message)) return false;
    const std::string shown = "zaq: ";
    s.messages.push_back(message.compare(0, shown.size(), shown) == 0 ? message.substr(shown.size())
                                                                      : message);
  }
  return true;
}

}  // namespace

bool Season::restore(const std::string& text) {
  clear();
  // Its lines, each ended by a line feed but perhaps the last.
  std::vector<std::string> lines = pieces(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  if (lines.empty()) return false;
  const std::string start = std::string(heading) + "\t", first = std::string(first_heading) + "\t";
  const bool second = lines[0].compare(0, start.size(), start) == 0;
  if (!second && lines[0].compare(0, first.size(), first) != 0) return false;
  const int folders = std::atoi(lines[0].c_str() + start.size());
  std::vector<Game> games;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    games.emplace_back();
    if (!game_from(lines[i], second, games.back())) return false;
  }
  for (Game& g : games) take(std::move(g));
  if (folders > 0) {
    tally_.folders = true;
    folders_ = folders;
  }
  return true;
}
