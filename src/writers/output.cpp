// The outputs.
#include "writers/output.h"

#include "platform/console.h"

namespace {

class Said : public Output {
 public:
  void write(const std::string& text) override { say(text); }
};

class Warned : public Output {
 public:
  void write(const std::string& text) override { warn(text); }
};

class Nowhere : public Output {
 public:
  void write(const std::string&) override {}
};

}  // namespace

Output& standard_output() {
  // Built at the first call and kept until the program ends, so a writer may hold the reference
  // for as long as it lives; each call returns the same object.
  static Said out;
  return out;
}

Output& standard_error() {
  static Warned err;
  return err;
}

Output& nowhere() {
  static Nowhere none;
  return none;
}
