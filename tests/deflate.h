// Deflate streams (RFC 1951) written bit by bit, for the data no compressor
// writes: streams that break the format one way each, and bombs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoders/inflate.h"

class DeflateBits {
 public:
  // A header field or extra bits: the value's low bit first.
  void bits(std::uint32_t value, int n);
  // The canonical Huffman code of symbol s in the code of these lengths, its
  // first bit first.
  void symbol(const std::vector<int>& lengths, int s);
  // A dynamic block's header for these literal/length and distance code
  // lengths, its code lengths' own code taking lengths 0 to 14 and the
  // repeats 16 and 17.
  void dynamic_header(bool last, const std::vector<int>& literals,
                      const std::vector<int>& distances);
  // The data as a block of the fixed codes, a literal for each byte, which
  // an inflater decodes as it decodes compressed data.
  void fixed_block(const std::string& data, bool last);
  void to_byte();  // the rest of the byte left blank, as a stored block starts
  std::string bytes() const;

 private:
  std::string out_;
  std::uint32_t pending_ = 0;
  int count_ = 0;
};

// The lengths of the fixed codes: literals and lengths, then distances.
std::vector<int> fixed_literals();
std::vector<int> fixed_distances();

// The code lengths' code that dynamic_header uses.
std::vector<int> code_length_code();

// The data as stored blocks, the last one marked last when `last` is.
std::string stored_blocks(const std::string& data, bool last);

// zlib's two-byte header before raw deflate data; nothing after them.
std::string zlib_framed(const std::string& raw);

// Raw deflate streams, each broken in one way after what it makes first,
// and the rule it breaks.
struct BrokenStream {
  const char* name;
  std::string raw;
  Inflater::Broken why;
};
const std::vector<BrokenStream>& broken_streams();
