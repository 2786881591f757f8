#include "reading/evidence.h"

#include <cstdio>
#include <cstdlib>

#include "reading/font.h"
#include "reading/ground.h"
#include "reading/kept_font.h"
#include "reading/pitches.h"
#include "reading/rules.h"

namespace {

struct Judged {
  Doubt why[cell_count] = {};
  int doubted = 0;
  int agreeing = 0;  // occurrences that share their digit's ink
  bool shapes_told = false;
  FontGlyph glyphs[10];  // those the font tells
};

// Each cell's first rule broken, in the order that says the most: what no
// glyph explains, then the pitches, the shapes, the line and the zeros.
Judged judge(const Numbers& numbers) {
  Judged j;
  for (int i = 0; i < cell_count; ++i) {
    if (!numbers.looks[static_cast<std::size_t>(i)]) continue;
    Doubt why = Doubt::none;
    for (Doubt (*rule)(const Numbers&, int) :
         {unexplained, out_of_step, misdrawn, out_of_line, padded_alone})
      if (why == Doubt::none) why = rule(numbers, i);
    j.why[i] = why;
    j.doubted += why == Doubt::none ? 0 : 1;
  }
  return j;
}

// Of the splits the parts leave, the one that explains the screen best: the
// first that cuts the most occurrences alike as their digit's others, and
// of those, leaves the fewest cells doubted.
Judged weigh(const DigitLooks& used, const Pitches& pitches, const Drawn& drawn) {
  Judged best;
  best.agreeing = -1;
  for (const int split : ScreenFont::splits(pitches, used)) {
    const ScreenFont font(pitches, used, drawn, split);
    Judged j = judge(Numbers(used, pitches, font, drawn));
    j.agreeing = font.agreeing();
    j.shapes_told = font.shapes_told();
    for (int d = 0; d < 10; ++d) j.glyphs[d] = font.glyph(d);
    if (j.agreeing > best.agreeing || (j.agreeing == best.agreeing && j.doubted < best.doubted))
      best = j;
    // None can do better than every occurrence alike and nothing doubted.
    if (best.doubted == 0 && best.agreeing == font.repeated()) break;
  }
  return best;
}

// Whether a cell is doubted for what it shows, not for where it stands.
bool by_look(Doubt why) {
  return why == Doubt::colour || why == Doubt::ink || why == Doubt::mark || why == Doubt::glyph ||
         why == Doubt::cut;
}

}  // namespace

void weigh_evidence(const CellLooks& looks, Colour ink, ScreenReading& s,
                    const std::function<const CellPixels&()>& pixels, KeptFont* kept) {
  DigitLooks used{};
  for (int i = 0; i < cell_count; ++i) {
    const CellLook& l = looks[static_cast<std::size_t>(i)];
    if (s.digits[i] > 0 && l.reading == s.readings[i] && l.count == s.digits[i])
      used[static_cast<std::size_t>(i)] = &l;
  }
  Drawn drawn;
  find_drawn(used, ink, pixels, drawn);
  if (kept && kept->draws_cleanly(used, drawn)) return;
  const Pitches pitches(used);
  Judged best = weigh(used, pitches, drawn);
  // Where the pitches alone cannot tell which of several cells is wrong, or
  // fit no font, each cell that may be is left out in turn and weighed
  // against the rest: of those the rest doubts, the one that leaves the
  // fewest cells doubted, and of as few, one whose look is doubted, is
  // wrong. Where the rest doubts none, all stay in doubt.
  CellSet suspects = cells_in(pitches.out_of_step()) > 1 ? pitches.out_of_step() : 0;
  if (pitches.told() && !pitches.fits_a_font())
    for (int i = 0; i < cell_count; ++i)
      if (used[static_cast<std::size_t>(i)] && used[static_cast<std::size_t>(i)]->count > 1)
        suspects |= CellSet{1} << i;
  int chosen = -1;
  for (int i = 0; i < cell_count; ++i) {
    if (!(suspects >> i & 1)) continue;
    const Pitches without(used, CellSet{1} << i);
    if (!without.fits_a_font()) continue;
    const Judged j = weigh(used, without, drawn);
    if (j.why[i] == Doubt::none) continue;
    const bool better =
        chosen < 0 || j.doubted < best.doubted ||
        (j.doubted == best.doubted && by_look(j.why[i]) && !by_look(best.why[chosen]));
    if (better) best = j, chosen = i;
  }
  bool clean = pitches.told() && best.shapes_told;
  for (int i = 0; i < cell_count; ++i) {
    clean = clean && !s.doubtful[i] && best.why[i] == Doubt::none;
    if (best.why[i] == Doubt::none) continue;
    s.doubtful[i] = true;
    if (s.why[i] == Doubt::none) s.why[i] = best.why[i];
  }
  if (kept && clean) kept->keep(best.glyphs);
}
