// stb_image's PNG decoder, compiled in a file of its own, fed from a
// source, with the program's bound on the memory it may hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "picture/source.h"

// Why a decoding failed.
enum class StbFailure {
  none,
  over_budget,    // it would have held more than the budget
  out_of_memory,  // the system gave no more
  other,          // the decoder's own reason, in stb_failure()
};

// What decoding with stb_image keeps: the block of the file's bytes it is
// fed from, kept for the next picture, and the count of what it holds.
class StbDecoder {
 public:
  StbDecoder();
  ~StbDecoder();
  StbDecoder(const StbDecoder&) = delete;
  StbDecoder& operator=(const StbDecoder&) = delete;

  // The decoded pixels, lines from the top, *channels bytes each, to be freed
  // with free(); nullptr on failure. The decoder holds no more than `budget`
  // bytes at any time, counting each buffer it grows twice while it is copied.
  unsigned char* decode(Source& source, std::size_t budget, int* width, int* height, int* channels,
                        StbFailure* failure);
  void free(unsigned char* pixels);
  // The most bytes the last decoding held at once, copies while growing counted.
  std::size_t peak() const;

  struct Kept;

 private:
  std::unique_ptr<Kept> kept_;
};

// The decoder's reason for the last failure, for a message; never null.
const char* stb_failure();
