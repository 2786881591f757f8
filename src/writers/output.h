// Where a writer's text goes: the console's standard output or standard
// error, or text kept in memory, as the page takes it.
#pragma once

#include <string>

class Output {
 public:
  virtual ~Output() = default;
  virtual void write(const std::string& text) = 0;
};

// The console's streams, as platform/console.h writes them.
Output& standard_output();
Output& standard_error();  // takes whole lines, without their line end

// Text kept, to be taken whole.
class TextOutput : public Output {
 public:
  void write(const std::string& text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Text that goes nowhere.
Output& nowhere();
