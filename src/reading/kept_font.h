// The font a season's screens are drawn in, kept from screens whose whole
// weighing found nothing against them, so that a later screen drawn exactly
// in it is weighed in a glance.
//
// A screen drawn exactly in a font that a clean screen showed, its glyphs'
// ink and marks the same pixel for pixel, one glyph after another at the
// font's pitches and nothing else drawn, is itself a clean screen of that
// font: the whole weighing finds nothing in its shapes, its pitches or
// beside its glyphs. What it weighs of the screen as a whole, where the
// numbers start and end and the zeros before them, is weighed here as the
// screen alone tells it. So the glance gives a screen the verdict its whole
// weighing would, alone or in any season; any difference, however small,
// takes the whole weighing.
#pragma once

#include "picture/look.h"
#include "reading/font.h"
#include "reading/ground.h"

class KeptFont {
 public:
  // Keeps the glyphs a screen's font tells, beside those kept; where one
  // differs from a glyph kept, this screen's alone.
  void keep(const FontGlyph (&glyphs)[10]);
  // Whether every cell shows its number drawn exactly in the kept font, and
  // the screen, as it alone tells, keeps to the rules of its numbers' line
  // and zeros.
  bool draws_cleanly(const DigitLooks& looks, const Drawn& drawn) const;

 private:
  FontGlyph glyphs_[10];
};
