// Inflating zlib data (RFC 1950 and 1951) as they come, a little at a time,
// into a window that keeps only the last 32 KiB the data may refer back to:
// a PNG's lines can be unfiltered as they are inflated, and the inflating
// stopped at the last line needed, in memory that does not grow with the
// picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Whether the two bytes of a zlib header say what a PNG's data may be:
// deflate with a window of at most 32 KiB (RFC 1950 allows no more), a
// check that holds, and no preset dictionary.
bool zlib_header_sound(std::uint32_t cmf, std::uint32_t flg);

class Inflater {
 public:
  // Where the compressed bytes come from: up to n bytes into buffer, and
  // how many; 0 at their end.
  class Input {
   public:
    virtual ~Input() = default;
    virtual std::size_t fill(unsigned char* buffer, std::size_t n) = 0;
  };

  enum class Status { more, end, broken };

  // Why a stream is broken: the first rule of the format it breaks.
  enum class Broken {
    none,
    cut_short,         // the data end before the stream does
    not_deflate,       // a zlib header of another method, a larger window, or a dictionary
    block_type,        // a block of type 3, which no block is
    stored_length,     // a stored block's length and its complement disagree
    too_many_codes,    // more than 286 literal and length codes, or 30 distance codes
    not_a_code,        // code lengths that make no prefix code, too many or too few
    nothing_repeated,  // a repeat of the length before the first length
    lengths_overrun,   // repeated code lengths past the codes
    no_end_of_block,   // a code of literals without the end of the block
    unused_pattern,    // a pattern that no symbol of an incomplete code has
    invalid_symbol,    // the literal and length codes 286 and 287, the distances 30 and 31
    distance_too_far,  // a match from before the start of the data
  };

  // Starts on data that begin with a zlib header. The buffers are kept from
  // one picture to the next.
  void start(Input& input);

  // Inflates what comes next, at least one byte unless the data end or are
  // broken; *data and *n then give the new bytes, valid until the next call.
  Status next(const unsigned char** data, std::size_t* n);

  // After Status::broken, why; Broken::none before.
  Broken why() const { return why_; }

 private:
  // Bytes kept from one picture to the next, as many as the most asked for,
  // and never filled ahead: pages are touched only as they are written.
  struct Buffer {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
    unsigned char* at_least(std::size_t n) {
      if (n > size) bytes.reset(new unsigned char[size = n]);
      return bytes.get();
    }
  };

  struct Code {  // a Huffman code, decoded by its first bits from a table
    std::vector<std::uint32_t>
        fast;  // by the first bits: what the symbol means, and its code's length
    const std::uint32_t* meaning = nullptr;  // each symbol's entry, but for the length
    std::uint16_t count[16] = {};            // codes of each length
    std::vector<std::uint16_t> symbols;      // in canonical order
  };

  bool refill_input();
  void fill_bits();
  std::uint32_t take(int bits);
  bool build(Code& code, const std::uint8_t* lengths, int n, bool complete,
             const std::uint32_t* meaning);
  int decode(const Code& code);
  int decode_slowly(const Code& code);
  // The data are broken, from here on, and the first reason given stays.
  Status fail(Broken why);
  bool broken() const { return why_ != Broken::none; }
  Status begin_block();
  Status begin_stored();
  void fixed_codes(std::uint8_t* lengths, int* literals, int* distances);
  Status dynamic_codes(std::uint8_t* lengths, int* literals, int* distances);
  Status inflate_stored(std::uint64_t* made, std::uint64_t limit);
  Status inflate_codes(std::uint64_t* made, std::uint64_t limit);
  void slide();

  Input* input_ = nullptr;
  Buffer in_;  // compressed bytes read, from at_ to held_
  std::size_t at_ = 0, held_ = 0;
  bool input_ended_ = false;
  std::uint64_t bits_ = 0;  // what has been read of the next bytes, lowest first
  int bit_count_ = 0;

  Buffer out_;                       // the window, then the new bytes
  std::size_t pos_ = 0, given_ = 0;  // where the next byte goes, and what was handed out
  std::uint64_t total_ = 0;          // inflated so far
  Broken why_ = Broken::none;

  enum class Block { none, stored, huffman, done } block_ = Block::none;
  bool last_ = false;         // the current block is the last
  std::uint32_t stored_ = 0;  // bytes left in a stored block
  Code literals_, distances_;
};
