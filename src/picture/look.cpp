#include "picture/look.h"

#include <algorithm>
#include <iterator>

void Census::add(Colour c) {
  if (!few || c == no_colour) return;
  for (std::size_t i = 0; i < size; ++i) {
    if (counts[i].first == c) {
      ++counts[i].second;
      return;
    }
  }
  if (size == few_colours) {
    few = false;
    return;
  }
  put(c, 1);
}

Colour Census::most() const {
  if (!few || size == 0) return no_colour;
  return std::max_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(size),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}
