// The statistics screen read from a picture of any kind ZAQ reads, in the
// colour its digits are drawn in.
#pragma once

#include <memory>
#include <string>

#include "picture/source.h"
#include "reading/verdict.h"

struct Decoded;
struct DecodeBuffers;

class KeptFont;

// The same for a picture decoded already, whose ink is found by its colour.
ScreenReading read_screen(const Decoded& picture, const std::string& name,
                          KeptFont* kept = nullptr);

// Reads pictures one after another. What it keeps from one to the next is
// kept for speed, buffers and the font of the screens read, and never makes
// a picture read otherwise: a new reader reads every picture alike.
class PictureReader {
 public:
  PictureReader();
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  // The picture at path, which messages call `name` (the path by default).
  ScreenReading read(const std::string& path, const std::string& name = "");
  // The same from a source of the picture's bytes, called `name` in messages.
  ScreenReading read(Source& source, const std::string& name);

 private:
  std::unique_ptr<DecodeBuffers> buffers_;
  // The font of the screens read, which weighs a screen drawn exactly in
  // it in a glance and as its whole weighing would.
  std::unique_ptr<KeptFont> kept_;
};
