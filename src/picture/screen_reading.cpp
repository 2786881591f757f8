#include "picture/screen_reading.h"

int cells_read(const ScreenReading& s) {
  int n = 0;
  for (int i = 0; i < cell_count; ++i) n += cell_read(s, i) ? 1 : 0;
  return n;
}

bool unsure(const ScreenReading& s) {
  return s.read && cells_read(s) < cell_count;
}

void refuse(ScreenReading& s, const std::string& name, const Failure& failure) {
  s.messages.push_back(failure_words(name, failure));
  s.failure = failure.why;
}
