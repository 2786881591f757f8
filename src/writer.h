// The outputs of a run, side by side. Each takes the pictures one by one and
// the season's tally at the end, and knows only what it writes: a new
// output is one writer and one option.
#pragma once

#include <memory>
#include <string>

#include "tally.h"
#include "valuation.h"

class Writer {
 public:
  virtual ~Writer() = default;
  // Before the first picture.
  virtual void begin() {}
  // A picture named, or a statistics screen found in a folder.
  virtual void picture(const std::string& path, const Valued& picture) = 0;
  // After the last one.
  virtual void end(const Tally& tally) = 0;
};

// The console's: each picture's block (its path, its messages, its result
// lines and, with show_readings, the numbers read), then the summary of two
// games or more and the folders' count line.
std::unique_ptr<Writer> console_writer(bool show_readings);

// --csv: the header and a line for each picture on standard output, and the
// messages on standard error.
std::unique_ptr<Writer> csv_writer();
