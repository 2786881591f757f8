// The inflater, after RFC 1951:
// canonical Huffman codes decoded by their first ten bits from a table, and
// bit by bit beyond; matches copied sixteen bytes at a time, since a screen's
// long runs of one colour are most of its data. The output goes to a buffer
// whose first 32 KiB are the window; when it fills, what was handed out is
// slid down to keep the last 32 KiB.
#include "decoders/inflate.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t window = 32768;                // the farthest a match refers back
constexpr std::size_t chunk = std::size_t{1} << 17;  // inflated between two slides
constexpr std::size_t longest_match = 258;
constexpr std::size_t input_block = 65536;
constexpr int fast_bits = 10;

const std::uint16_t length_base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
const std::uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const std::uint16_t distance_base[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const std::uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The order in which the code lengths' own code lengths are stored.
const std::uint8_t length_order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                       11, 4,  12, 3, 13, 2, 14, 1, 15};

// n bytes that repeat every `distance` bytes, from `distance` before out
// on, copied sixteen at a time; up to 15 bytes past the n may be written.
// A short period is first written out until it spans sixteen bytes, and the
// rest copied from those: a copy from the bytes just written would wait for
// them to be stored.
inline void copy_match(unsigned char* out, std::size_t distance, std::size_t n) {
  if (distance >= 16) {
    // Each sixteen bytes come from bytes already written.
    for (std::size_t i = 0; i < n; i += 16) std::memcpy(out + i, out + i - distance, 16);
    return;
  }
  const std::size_t period = (15 + distance) / distance * distance;  // a whole number, 16 to 30
  std::size_t i = 0;
  const unsigned char* const back = out - distance;
  for (const std::size_t first = std::min(n, period); i < first; ++i) out[i] = back[i];
  for (std::size_t from = 0; i < n; i += 16) {
    std::memcpy(out + i, out + from, 16);
    from += 16;
    if (from >= period) from -= period;
  }
}

// A table entry: what the symbol stands for, its value (a literal, or the
// base of a length or a distance) << 16 | its kind << 8 | the extra bits
// after its code << 4, and the code's length in the low four bits, 0 when
// the code is longer than the table.
enum Kind : std::uint32_t { plain = 0, match = 1, end = 2, invalid = 3 };
constexpr std::uint32_t meaning(std::uint32_t value, Kind kind, std::uint32_t extra) {
  return value << 16 | kind << 8 | extra << 4;
}
constexpr std::uint32_t kind_of(std::uint32_t entry) {
  return entry >> 8 & 3;
}

struct Meanings {
  std::uint32_t literals[288], distances[32], plain[19];
};

const Meanings meanings = [] {
  Meanings m{};
  for (std::uint32_t s = 0; s < 288; ++s)
    m.literals[s] = s < 256    ? meaning(s, plain, 0)
                    : s == 256 ? meaning(0, end, 0)
                    : s < 286  ? meaning(length_base[s - 257], match, length_extra[s - 257])
                               : meaning(0, invalid, 0);
  for (std::uint32_t d = 0; d < 32; ++d)
    m.distances[d] =
        d < 30 ? meaning(distance_base[d], plain, distance_extra[d]) : meaning(0, invalid, 0);
  for (std::uint32_t s = 0; s < 19; ++s) m.plain[s] = meaning(s, plain, 0);
  return m;
}();

// Eight bytes, the first lowest, whatever the machine's order.
inline std::uint64_t le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(p[0]) | static_cast<std::uint64_t>(p[1]) << 8 |
         static_cast<std::uint64_t>(p[2]) << 16 | static_cast<std::uint64_t>(p[3]) << 24 |
         static_cast<std::uint64_t>(p[4]) << 32 | static_cast<std::uint64_t>(p[5]) << 40 |
         static_cast<std::uint64_t>(p[6]) << 48 | static_cast<std::uint64_t>(p[7]) << 56;
}

}  // namespace

bool zlib_header_sound(std::uint32_t cmf, std::uint32_t flg) {
  return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf << 8 | flg) % 31 == 0 && !(flg & 0x20);
}

void Inflater::start(Input& input) {
  input_ = &input;
  in_.at_least(input_block);
  at_ = held_ = 0;
  input_ended_ = false;
  bits_ = 0;
  bit_count_ = 0;
  out_.at_least(window + chunk + longest_match + 16);
  pos_ = given_ = 0;
  total_ = 0;
  why_ = Broken::none;
  block_ = Block::none;
  last_ = false;
  stored_ = 0;
  const std::uint32_t cmf = take(8), flg = take(8);
  if (!broken() && !zlib_header_sound(cmf, flg)) fail(Broken::not_deflate);
}

bool Inflater::refill_input() {
  if (input_ended_) return false;
  held_ = input_->fill(in_.bytes.get(), in_.size);
  at_ = 0;
  input_ended_ = held_ == 0;
  return !input_ended_;
}

// Tops the bit buffer up to at least 56 bits, or to what the input holds.
// Eight bytes are put in at once, built from bytes whatever the machine's
// order, and those that do not fit whole are put in again next time, at the
// same place: the bits above the count are the next bytes' own.
void Inflater::fill_bits() {
  if (held_ - at_ >= 8) {
    bits_ |= le64(in_.bytes.get() + at_) << bit_count_;
    at_ += static_cast<std::size_t>(63 - bit_count_) >> 3;
    bit_count_ |= 56;
    return;
  }
  while (bit_count_ <= 56) {
    if (at_ == held_ && !refill_input()) return;
    if (held_ - at_ >= 8) {
      fill_bits();
      return;
    }
    bits_ |= static_cast<std::uint64_t>(in_.bytes[at_++]) << bit_count_;
    bit_count_ += 8;
  }
}

std::uint32_t Inflater::take(int n) {
  if (n == 0) return 0;
  if (bit_count_ < n) fill_bits();
  if (bit_count_ < n) {
    fail(Broken::cut_short);
    return 0;
  }
  const std::uint32_t v = static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << n) - 1));
  bits_ >>= n;
  bit_count_ -= n;
  return v;
}

// A canonical code from each symbol's length (0 for none); false when the
// lengths make no code that can be decoded, or would decode a pattern
// twice. A code with one symbol of one bit may leave the other pattern
// unused.
bool Inflater::build(Code& code, const std::uint8_t* lengths, int n, bool complete,
                     const std::uint32_t* meaning) {
  // Every table is built whole, even for a code of no symbols, whose every
  // pattern then decodes to nothing: no table of an earlier block or picture
  // may stand in for it.
  code.meaning = meaning;
  code.fast.assign(std::size_t{1} << fast_bits, 0);
  code.symbols.assign(static_cast<std::size_t>(n), 0);
  std::fill(std::begin(code.count), std::end(code.count), std::uint16_t{0});
  for (int s = 0; s < n; ++s) ++code.count[lengths[s]];
  if (code.count[0] == n) return !complete;  // no symbol: a use of it is broken
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left = left * 2 - code.count[len];
    if (left < 0) return false;
  }
  if (left > 0 && (complete || n - code.count[0] != code.count[1])) return false;
  std::uint16_t offset[16] = {};
  for (int len = 1; len < 15; ++len)
    offset[len + 1] = static_cast<std::uint16_t>(offset[len] + code.count[len]);
  for (int s = 0; s < n; ++s) {
    if (lengths[s]) code.symbols[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
  }
  // The table of the first bits: a code is stored from its first bit up,
  // so its bits are turned round, and it stands at every entry whose low
  // bits it is.
  std::uint32_t next = 0;  // the canonical code of the next symbol
  std::size_t index = 0;
  for (int len = 1; len <= 15; ++len) {
    for (int k = 0; k < code.count[len]; ++k, ++next, ++index) {
      if (len > fast_bits) continue;
      std::uint32_t reversed = 0;
      for (int b = 0; b < len; ++b) reversed |= ((next >> b) & 1u) << (len - 1 - b);
      const std::uint32_t entry = meaning[code.symbols[index]] | static_cast<std::uint32_t>(len);
      for (std::uint32_t at = reversed; at < (1u << fast_bits); at += 1u << len)
        code.fast[at] = entry;
    }
    next <<= 1;
  }
  return true;
}

inline int Inflater::decode(const Code& code) {
  if (bit_count_ < 15) fill_bits();
  const std::uint32_t entry = code.fast[bits_ & ((1u << fast_bits) - 1)];
  const int len = entry & 15;
  if (len && len <= bit_count_) {
    bits_ >>= len;
    bit_count_ -= len;
    return static_cast<int>(entry >> 16);
  }
  return decode_slowly(code);
}

// Longer than the table, or near the end of the data: bit by bit.
int Inflater::decode_slowly(const Code& code) {
  int first = 0, index = 0, value = 0;
  for (int l = 1; l < 16; ++l) {
    value |= static_cast<int>(take(1));
    if (broken()) return -1;
    const int count = code.count[l];
    if (value - count < first) return code.symbols[static_cast<std::size_t>(index + value - first)];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  fail(Broken::unused_pattern);
  return -1;
}

Inflater::Status Inflater::fail(Broken why) {
  if (!broken()) why_ = why;
  return Status::broken;
}

// The next block's header, and its codes.
Inflater::Status Inflater::begin_block() {
  last_ = take(1) != 0;
  const std::uint32_t type = take(2);
  if (broken()) return Status::broken;
  if (type == 0) return begin_stored();
  if (type == 3) return fail(Broken::block_type);
  std::uint8_t lengths[320] = {};  // the literals' and lengths', then from 288 the distances'
  int literals = 0, distances = 0;
  if (type == 1)
    fixed_codes(lengths, &literals, &distances);
  else if (dynamic_codes(lengths, &literals, &distances) == Status::broken)
    return Status::broken;
  if (!build(literals_, lengths, literals, false, meanings.literals) ||
      !build(distances_, lengths + 288, distances, false, meanings.distances))
    return fail(Broken::not_a_code);
  block_ = Block::huffman;
  return Status::more;
}

// A stored block's length, from the next whole byte.
Inflater::Status Inflater::begin_stored() {
  bits_ >>= bit_count_ % 8;
  bit_count_ -= bit_count_ % 8;
  const std::uint32_t len = take(16), nlen = take(16);
  if (broken()) return Status::broken;
  if (len != (~nlen & 0xffffu)) return fail(Broken::stored_length);
  stored_ = len;
  block_ = Block::stored;
  return Status::more;
}

// The fixed codes' lengths. The distances' code has all 32 patterns of five
// bits, of which 30 and 31 stand for no distance.
void Inflater::fixed_codes(std::uint8_t* lengths, int* literals, int* distances) {
  for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  for (int s = 0; s < 32; ++s) lengths[288 + s] = 5;
  *literals = 288;
  *distances = 32;
}

// A dynamic block's code lengths, coded themselves by a code of their own
// and runs of one length.
Inflater::Status Inflater::dynamic_codes(std::uint8_t* lengths, int* literals, int* distances) {
  *literals = static_cast<int>(take(5)) + 257;
  *distances = static_cast<int>(take(5)) + 1;
  const int lengths_of_lengths = static_cast<int>(take(4)) + 4;
  if (broken()) return Status::broken;
  if (*literals > 286 || *distances > 30) return fail(Broken::too_many_codes);
  std::uint8_t of_lengths[19] = {};
  for (int k = 0; k < lengths_of_lengths; ++k)
    of_lengths[length_order[k]] = static_cast<std::uint8_t>(take(3));
  Code code_lengths;
  if (broken()) return Status::broken;
  if (!build(code_lengths, of_lengths, 19, true, meanings.plain)) return fail(Broken::not_a_code);
  const int all = *literals + *distances;
  for (int k = 0; k < all;) {
    const int symbol = decode(code_lengths);
    if (symbol < 0) return Status::broken;
    if (symbol < 16) {
      lengths[k++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t repeated = 0;
    int times;
    if (symbol == 16) {
      if (k == 0) return fail(Broken::nothing_repeated);
      repeated = lengths[k - 1];
      times = 3 + static_cast<int>(take(2));
    } else {
      times = symbol == 17 ? 3 + static_cast<int>(take(3)) : 11 + static_cast<int>(take(7));
    }
    if (broken()) return Status::broken;
    if (k + times > all) return fail(Broken::lengths_overrun);
    while (times--) lengths[k++] = repeated;
  }
  if (lengths[256] == 0) return fail(Broken::no_end_of_block);
  // The distances' lengths are moved down after the literals'.
  std::memmove(lengths + 288, lengths + *literals, static_cast<std::size_t>(*distances));
  std::fill(lengths + *literals, lengths + 288, std::uint8_t{0});
  return Status::more;
}

// Copies a stored block as far as the buffer's room, adding what it makes
// to *made.
Inflater::Status Inflater::inflate_stored(std::uint64_t* made, std::uint64_t limit) {
  const std::size_t room = window + chunk;
  while (stored_ && pos_ < room) {
    std::size_t n = std::min<std::size_t>(stored_, room - pos_);
    // The whole bytes left in the bit buffer first, then straight from the input.
    if (bit_count_ >= 8) {
      out_.bytes[pos_++] = static_cast<unsigned char>(take(8));
      --stored_, ++total_, ++*made;
      continue;
    }
    // The bits above the count stood for the bytes taken here.
    bits_ = 0;
    if (at_ == held_ && !refill_input()) return fail(Broken::cut_short);
    n = std::min(n, held_ - at_);
    std::memcpy(out_.bytes.get() + pos_, in_.bytes.get() + at_, n);
    pos_ += n;
    at_ += n;
    stored_ -= static_cast<std::uint32_t>(n);
    total_ += n;
    *made += n;
    if (*made > limit) return Status::more;
  }
  if (!stored_) block_ = last_ ? Block::done : Block::none;
  return Status::more;
}

// The loop where the time goes: the bit buffer and the output's end are
// kept in locals, which the compiler cannot keep in registers as members
// the output's bytes might alias, and put back around the rare calls.
Inflater::Status Inflater::inflate_codes(std::uint64_t* made, std::uint64_t limit) {
  unsigned char* const out = out_.bytes.get();
  const std::size_t room = window + chunk;
  std::size_t pos = pos_;
  std::uint64_t here = 0;  // made in this call
  std::uint64_t bits = bits_;
  int count = bit_count_;
  Status status = Status::more;
  const auto save = [&] {
    bits_ = bits;
    bit_count_ = count;
  };
  const auto load = [&] {
    bits = bits_;
    count = bit_count_;
  };
  // A code's entry, its bits taken; invalid when the data are broken.
  const auto entry_of = [&](const Code& code) {
    const std::uint32_t entry = code.fast[bits & ((1u << fast_bits) - 1)];
    const int len = entry & 15;
    if (len && len <= count) {
      bits >>= len;
      count -= len;
      return entry;
    }
    save();
    const int s = decode_slowly(code);
    load();
    return s < 0 ? meaning(0, invalid, 0) : code.meaning[s];
  };
  // The value of an entry with its extra bits; false when they are not there.
  const auto value_of = [&](std::uint32_t entry, std::size_t* v) {
    const int n = entry >> 4 & 15;
    if (count < n) return false;
    *v = (entry >> 16) + static_cast<std::size_t>(bits & ((std::uint64_t{1} << n) - 1));
    bits >>= n;
    count -= n;
    return true;
  };
  while (pos + longest_match <= room) {
    // A symbol and its distance take at most 48 bits.
    if (count >= 48) {
    } else if (held_ - at_ >= 8) {  // as fill_bits does
      bits |= le64(in_.bytes.get() + at_) << count;
      at_ += static_cast<std::size_t>(63 - count) >> 3;
      count |= 56;
    } else {
      save();
      fill_bits();
      load();
    }
    const std::uint32_t entry = entry_of(literals_);
    const std::uint32_t kind = kind_of(entry);
    if (kind == plain) {
      out[pos++] = static_cast<unsigned char>(entry >> 16);
      ++here;
    } else if (kind == match) {
      std::size_t length = 0, distance = 0;
      // The length's extra bits come before the distance's code.
      if (!value_of(entry, &length)) {
        status = fail(Broken::cut_short);
        break;
      }
      const std::uint32_t far = entry_of(distances_);
      // An invalid entry of a pattern no symbol has, or of data cut short,
      // has its reason already.
      if (kind_of(far) != plain) {
        status = fail(Broken::invalid_symbol);
        break;
      }
      if (!value_of(far, &distance)) {
        status = fail(Broken::cut_short);
        break;
      }
      if (distance > total_ + here) {
        status = fail(Broken::distance_too_far);
        break;
      }
      copy_match(out + pos, distance, length);
      pos += length;
      here += length;
    } else if (kind == end) {
      block_ = last_ ? Block::done : Block::none;
      break;
    } else {
      status = fail(Broken::invalid_symbol);
      break;
    }
    if (*made + here > limit) break;
  }
  save();
  pos_ = pos;
  total_ += here;
  *made += here;
  return status;
}

// Keeps the window's worth of what was handed out, at the buffer's start.
void Inflater::slide() {
  const std::size_t keep = std::min(window, pos_);
  std::memmove(out_.bytes.get(), out_.bytes.get() + pos_ - keep, keep);
  pos_ = given_ = keep;
}

Inflater::Status Inflater::next(const unsigned char** data, std::size_t* n) {
  *n = 0;
  if (broken()) return Status::broken;
  if (pos_ + longest_match > window + chunk) slide();
  std::uint64_t made = 0;
  const std::uint64_t enough = chunk / 4;  // hand a part over before inflating on
  while (!broken() && made < enough && pos_ + longest_match <= window + chunk) {
    if (block_ == Block::done) break;
    if (block_ == Block::none)
      begin_block();
    else if (block_ == Block::stored)
      inflate_stored(&made, enough);
    else
      inflate_codes(&made, enough);
  }
  // What was made before a break is as sound as zlib makes it: it is handed
  // over, and the break told on the next call.
  *data = out_.bytes.get() + given_;
  *n = pos_ - given_;
  given_ = pos_;
  if (*n) return Status::more;
  return broken() ? Status::broken : block_ == Block::done ? Status::end : Status::more;
}
