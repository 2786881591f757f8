// Deflate written bit by bit: the canonical codes of RFC 1951 3.2.2, and
// the broken streams, each of which zlib refuses at the same place.
#include "deflate.h"

#include <algorithm>

namespace {

// The order in which a dynamic header gives its code lengths' own lengths.
const int length_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

std::vector<std::uint32_t> canonical(const std::vector<int>& lengths) {
  int count[16] = {};
  for (const int l : lengths) ++count[l];
  count[0] = 0;
  std::uint32_t next[16] = {}, code = 0;
  for (int bits = 1; bits < 16; ++bits) next[bits] = code = (code + count[bits - 1]) << 1;
  std::vector<std::uint32_t> codes(lengths.size());
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = next[lengths[s]]++;
  return codes;
}

// Literals and lengths of their own: every other symbol has no code.
std::vector<int> literals(std::initializer_list<std::pair<int, int>> lengths, int n = 258) {
  std::vector<int> out(static_cast<std::size_t>(n), 0);
  for (const auto& [s, l] : lengths) out[static_cast<std::size_t>(s)] = l;
  return out;
}

// A first block that makes "OK", before the one that breaks.
DeflateBits after_ok() {
  DeflateBits b;
  b.bits(0, 1);
  b.bits(1, 2);
  for (const int s : {int{'O'}, int{'K'}, 256}) b.symbol(fixed_literals(), s);
  return b;
}

// A block of the fixed codes, the last.
DeflateBits fixed_after_ok() {
  DeflateBits b = after_ok();
  b.bits(1, 1);
  b.bits(1, 2);
  return b;
}

// A last dynamic block of 258 literal and length codes and one distance
// code, as far as its code lengths' code: their lengths come next.
DeflateBits lengths_to_come() {
  DeflateBits b = after_ok();
  b.bits(1, 1);
  b.bits(2, 2);
  b.bits(1, 5), b.bits(0, 5), b.bits(15, 4);
  const std::vector<int> cl = code_length_code();
  for (const int s : length_order)
    b.bits(static_cast<std::uint32_t>(cl[static_cast<std::size_t>(s)]), 3);
  return b;
}

// Bits after the fault, so that the data do not simply end.
std::string padded(DeflateBits b) {
  b.bits(0, 32);
  return b.bytes();
}

std::vector<BrokenStream> make_broken() {
  std::vector<BrokenStream> out;
  // Allowed for a block of literals alone; a match then has no distance,
  // in the first block as after one whose distances' code was another.
  for (const bool first : {true, false}) {
    DeflateBits b = first ? DeflateBits() : after_ok();
    const std::vector<int> lit = literals({{'A', 1}, {256, 2}, {257, 2}});
    b.dynamic_header(true, lit, {0});
    for (const int s : {int{'A'}, int{'A'}, 257}) b.symbol(lit, s);
    out.push_back(
        {first ? "DistanceCodeOfNoLengthsThenAMatch" : "DistanceCodeOfNoLengthsAfterOthers",
         padded(b), Inflater::Broken::unused_pattern});
  }
  {
    DeflateBits b = after_ok();
    b.dynamic_header(true, literals({{'A', 1}, {'B', 1}, {256, 1}}), {1});
    out.push_back({"OversubscribedCode", padded(b), Inflater::Broken::not_a_code});
  }
  {
    // One distance code of one bit leaves the other pattern unused.
    DeflateBits b = after_ok();
    const std::vector<int> lit = literals({{'A', 2}, {256, 2}, {257, 1}});
    b.dynamic_header(true, lit, {1});
    b.symbol(lit, 'A');
    b.symbol(lit, 257);
    b.bits(0, 1);  // distance 1: "AAA" more
    b.symbol(lit, 257);
    b.bits(1, 1);  // the pattern no distance has
    out.push_back(
        {"IncompleteCodeUsedBeyondItsCodes", padded(b), Inflater::Broken::unused_pattern});
  }
  {
    DeflateBits b = lengths_to_come();
    const std::vector<int> cl = code_length_code();
    b.symbol(cl, 16);  // repeat the length before: there is none
    b.bits(0, 2);
    out.push_back({"RepeatBeforeAnyLength", padded(b), Inflater::Broken::nothing_repeated});
  }
  {
    // 258 literal and length codes and one distance code, 259 lengths in
    // all: the 26th run of 10 zeros goes past them.
    DeflateBits b = lengths_to_come();
    const std::vector<int> cl = code_length_code();
    for (int run = 0; run < 26; ++run) {
      b.symbol(cl, 17);
      b.bits(7, 3);
    }
    out.push_back({"RepeatPastTheCodes", padded(b), Inflater::Broken::lengths_overrun});
  }
  {
    DeflateBits b = after_ok();
    b.dynamic_header(true, literals({{'A', 1}, {'B', 1}}), {1});
    out.push_back({"NoEndOfBlockCode", padded(b), Inflater::Broken::no_end_of_block});
  }
  {
    DeflateBits b = fixed_after_ok();
    b.symbol(fixed_literals(), 'A');
    b.symbol(fixed_literals(), 257);  // three bytes
    b.symbol(fixed_distances(), 4);   // from 5 back, with 3 made
    b.bits(0, 1);
    out.push_back({"DistanceBeyondTheOutput", padded(b), Inflater::Broken::distance_too_far});
  }
  {
    DeflateBits b = after_ok();
    b.bits(1, 1);
    b.bits(0, 2);
    b.to_byte();
    b.bits(5, 16);
    b.bits(0xfffb, 16);  // the complement of 4
    b.bits(0x4141, 16);
    out.push_back({"StoredLengthsDisagree", padded(b), Inflater::Broken::stored_length});
  }
  {
    DeflateBits b = after_ok();
    b.bits(1, 1);
    b.bits(3, 2);
    out.push_back({"BlockType3", padded(b), Inflater::Broken::block_type});
  }
  for (const int s : {286, 287}) {
    DeflateBits b = fixed_after_ok();
    b.symbol(fixed_literals(), s);
    out.push_back({s == 286 ? "LiteralLengthSymbol286" : "LiteralLengthSymbol287", padded(b),
                   Inflater::Broken::invalid_symbol});
  }
  for (const int d : {30, 31}) {
    DeflateBits b = fixed_after_ok();
    b.symbol(fixed_literals(), 'A');
    b.symbol(fixed_literals(), 257);
    b.symbol(fixed_distances(), d);
    out.push_back({d == 30 ? "DistanceSymbol30" : "DistanceSymbol31", padded(b),
                   Inflater::Broken::invalid_symbol});
  }
  {
    DeflateBits b = after_ok();
    b.dynamic_header(true, literals({{'A', 1}, {256, 1}}), std::vector<int>(32, 5));
    out.push_back({"ThirtyTwoDistanceCodes", padded(b), Inflater::Broken::too_many_codes});
  }
  return out;
}

}  // namespace

void DeflateBits::bits(std::uint32_t value, int n) {
  for (int i = 0; i < n; ++i) {
    pending_ |= ((value >> i) & 1u) << count_;
    if (++count_ == 8) out_ += static_cast<char>(pending_), pending_ = 0, count_ = 0;
  }
}

void DeflateBits::symbol(const std::vector<int>& lengths, int s) {
  const std::uint32_t code = canonical(lengths)[static_cast<std::size_t>(s)];
  for (int i = lengths[static_cast<std::size_t>(s)] - 1; i >= 0; --i) bits(code >> i & 1u, 1);
}

void DeflateBits::dynamic_header(bool last, const std::vector<int>& literals,
                                 const std::vector<int>& distances) {
  bits(last ? 1 : 0, 1);
  bits(2, 2);
  bits(static_cast<std::uint32_t>(literals.size() - 257), 5);
  bits(static_cast<std::uint32_t>(distances.size() - 1), 5);
  bits(19 - 4, 4);
  const std::vector<int> cl = code_length_code();
  for (const int s : length_order)
    bits(static_cast<std::uint32_t>(cl[static_cast<std::size_t>(s)]), 3);
  for (const int l : literals) symbol(cl, l);
  for (const int l : distances) symbol(cl, l);
}

void DeflateBits::fixed_block(const std::string& data, bool last) {
  static const std::vector<int> lengths = fixed_literals();
  static const std::vector<std::uint32_t> codes = canonical(lengths);
  bits(last ? 1 : 0, 1);
  bits(1, 2);
  const auto put = [&](std::size_t s) {
    for (int i = lengths[s] - 1; i >= 0; --i) bits(codes[s] >> i & 1u, 1);
  };
  for (const char c : data) put(static_cast<unsigned char>(c));
  put(256);
}

void DeflateBits::to_byte() {
  if (count_) bits(0, 8 - count_);
}

std::string DeflateBits::bytes() const {
  return count_ ? out_ + static_cast<char>(pending_) : out_;
}

std::vector<int> fixed_literals() {
  std::vector<int> l(288);
  for (int s = 0; s < 288; ++s)
    l[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  return l;
}

std::vector<int> fixed_distances() {
  return std::vector<int>(32, 5);
}

std::vector<int> code_length_code() {
  std::vector<int> cl(19, 0);
  std::fill(cl.begin(), cl.begin() + 15, 4);
  cl[16] = cl[17] = 5;
  return cl;
}

std::string stored_blocks(const std::string& data, bool last) {
  std::string out;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(data.size() - at, 65535);
    const bool final = last && at + n == data.size();
    out += static_cast<char>(final ? 1 : 0);
    for (const std::uint32_t v :
         {static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(~n & 0xffff)}) {
      out += static_cast<char>(v & 0xff);
      out += static_cast<char>(v >> 8 & 0xff);
    }
    out += data.substr(at, n);
    at += n;
  } while (at < data.size());
  return out;
}

std::string zlib_framed(const std::string& raw) {
  return std::string("\x78\x01", 2) + raw;
}

const std::vector<BrokenStream>& broken_streams() {
  static const std::vector<BrokenStream> streams = make_broken();
  return streams;
}
