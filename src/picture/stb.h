// stb_image's PNG and BMP decoders, compiled in a file of their own, with
// the program's bound on what they may allocate.
#pragma once

#include <cstddef>

// How the decoder reads the file, as stb_image's callbacks do: read up to n
// bytes and say how many, skip n bytes, and tell the end.
struct StbReader {
  int (*read)(void* user, char* data, int n);
  void (*skip)(void* user, int n);
  int (*eof)(void* user);
};

// Each allocation of the decoder from now on may take at most this many
// bytes; a larger one fails, and the decoding with it.
void stb_allow(std::size_t bytes);
// Whether an allocation failed for being larger since stb_allow.
bool stb_refused();

// The decoded pixels, lines from the top, *channels bytes each, to be freed
// with stb_free; nullptr on failure, with the decoder's reason.
unsigned char* stb_decode(const StbReader& reader, void* user, int* width, int* height,
                          int* channels);
const char* stb_failure();
void stb_free(void* pixels);
