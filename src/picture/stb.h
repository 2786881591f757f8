// stb_image's PNG decoder, compiled in a file of its own, with
// the program's bound on the memory they may hold.
#pragma once

#include <cstddef>

// How the decoder reads the file, as stb_image's callbacks do: read up to n
// bytes and say how many, skip n bytes, and tell the end.
struct StbReader {
  int (*read)(void* user, char* data, int n);
  void (*skip)(void* user, int n);
  int (*eof)(void* user);
};

// Why a decoding failed.
enum class StbFailure {
  none,
  over_budget,    // it would have held more than stb_decode's budget
  out_of_memory,  // the system gave no more
  other,          // the decoder's own reason, in stb_failure()
};

// The decoded pixels, lines from the top, *channels bytes each, to be freed
// with stb_free; nullptr on failure. The decoder holds no more than `budget`
// bytes at any time, counting each buffer it grows twice while it is copied.
unsigned char* stb_decode(const StbReader& reader, void* user, std::size_t budget, int* width,
                          int* height, int* channels, StbFailure* failure);
// The most bytes the last decoding held at once, copies while growing counted.
std::size_t stb_peak();
// The decoder's reason for the last failure, for a message; never null.
const char* stb_failure();
void stb_free(void* pixels);
