// The season the page keeps: its games as text for the browser's storage,
// and the same season again from that text, whatever the games' names and
// messages hold; text it did not write is refused whole. A game kept with
// the same name and readings, or pasted with the same readings, is counted
// once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "picture/source.h"
#include "season/season.h"

namespace {

const Coefficients k{Extended(2), Extended(3), Extended(4)};

std::vector<std::string> card_names(const Season& s) {
  std::vector<std::string> names;
  for (const Game& g : s.games())
    if (g.shown) names.push_back(g.name + (g.repeats.empty() ? "" : " = " + g.repeats));
  return names;
}

// A season of every kind of game: read, a repeat, pasted, unreadable, a
// folder's file passed over, and names and messages that hold tabs, line
// ends and backslashes.
void read_every_kind(Season& s) {
  static const std::string sample = sample_screenshot().file();
  MemorySource screen(reinterpret_cast<const unsigned char*>(sample.data()), sample.size());
  MemorySource notes(reinterpret_cast<const unsigned char*>("notes"), 5);
  s.folder_read();
  s.read(screen, "game\t1\\.bmp", false);
  s.read(screen, "game\t1\\.bmp", false);  // the same again
  s.read(screen, "pasted 1", false);       // the same readings, pasted
  s.read(notes, "notes.txt", true);        // passed over
  s.enter("big.bmp", "big.bmp is\n257 MiB", false);
}

TEST(KeptSeason, SameGameCountedOnce) {
  Season s(k, true);
  read_every_kind(s);
  EXPECT_EQ(card_names(s),
            (std::vector<std::string>{"game\t1\\.bmp", "game\t1\\.bmp = game\t1\\.bmp",
                                      "pasted 1 = game\t1\\.bmp", "big.bmp"}));
  EXPECT_EQ(s.sum().games, 1);
  EXPECT_EQ(s.tally().screens, 3);  // files read, each a statistics screen
  EXPECT_EQ(s.tally().passed[static_cast<int>(Verdict::other_file)],
            std::vector<std::string>{"notes.txt"});
}

TEST(KeptSeason, ComesBackFromItsText) {
  Season s(k, true);
  read_every_kind(s);
  Season again(k, true);
  ASSERT_TRUE(again.restore(s.saved()));
  EXPECT_EQ(again.saved(), s.saved());
  EXPECT_EQ(card_names(again), card_names(s));
  ASSERT_EQ(again.games().size(), s.games().size());
  for (std::size_t i = 0; i < s.games().size(); ++i) {
    const ScreenReading &a = again.games()[i].screen, &b = s.games()[i].screen;
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_TRUE(std::equal(std::begin(a.readings), std::end(a.readings), std::begin(b.readings)));
    EXPECT_EQ(again.games()[i].results.g, s.games()[i].results.g);
  }
  EXPECT_EQ(again.sum().g, s.sum().g);
  EXPECT_EQ(again.tally().folders, true);
  // Messages are kept as standard error shows them, as seasons kept before
  // hold them, and come back without the "zaq: " before them.
  EXPECT_NE(s.saved().find("\tzaq: big.bmp is"), std::string::npos);
  EXPECT_EQ(again.games().back().screen.messages, std::vector<std::string>{"big.bmp is\n257 MiB"});
}

// Each line's fields, apart by tabs.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

std::string joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
  return line;
}

// Why a cell was doubted is kept after its doubts; a season kept before
// that, of the first form, still comes back, with no why.
TEST(KeptSeason, KeepsWhyACellWasDoubtedAndReadsTheFirstForm) {
  Season s(k, true);
  read_every_kind(s);
  const std::string text = s.saved();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines[0], "zaq season 2\t1");
  std::vector<std::string> first = fields_of(lines[1]);
  first[8] = "6" + first[8].substr(1);  // the first cell's doubt: a digit too close
  std::string why = lines[0] + "\n" + joined(first) + "\n";
  Season again(k, true);
  ASSERT_TRUE(again.restore(why));
  EXPECT_EQ(again.games()[0].screen.why[0], Doubt::too_close);
  EXPECT_EQ(again.saved(), why);
  // The first form: no why, the messages straight after the doubts.
  std::string old = "zaq season 1\t1\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = fields_of(lines[i]);
    f.erase(f.begin() + 8);
    old += joined(f) + "\n";
  }
  Season before(k, true);
  ASSERT_TRUE(before.restore(old));
  EXPECT_EQ(card_names(before), card_names(s));
  EXPECT_EQ(before.saved(), text);
}

TEST(KeptSeason, OtherTextIsRefusedWhole) {
  Season every(k, true);
  read_every_kind(every);
  const std::string text = every.saved();
  const std::string line =
      text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n'));
  const std::string others[] = {
      "",
      "entries: []",
      "zaq season 3\t0\n",
      text.substr(0, text.find('\n') + 1) + "a\tb\n",       // too few fields
      text.substr(0, text.find('\n') + 1) + "a\\q" + line,  // an escape it never writes
      text.substr(0, text.find('\n') + 1) + line.substr(0, 40) + "\n",
  };
  for (const std::string& other : others) {
    Season s(k, true);
    read_every_kind(s);
    EXPECT_FALSE(s.restore(other)) << other;
    EXPECT_TRUE(s.games().empty());
    EXPECT_EQ(s.tally().screens + passed_count(s.tally()), 0);
  }
}

}  // namespace
