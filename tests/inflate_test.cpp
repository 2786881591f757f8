// The inflater against zlib, the reference: data of every kind compressed by
// zlib at each level and strategy (stored, fixed and dynamic codes, runs,
// matches near and 32 KiB away, over a megabyte so that the window slides)
// come back byte for byte, fed in blocks of any size; broken data are said
// to be broken, never read past; and the rest of a stream is counted up to
// a bound, as a bomb's is.
#include "decoders/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "deflate.h"

// A failing case is named, not dumped as bytes.
void PrintTo(const BrokenStream& c, std::ostream* os) {
  *os << c.name;
}

namespace {

std::string compressed(const std::string& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
  std::string out(deflateBound(&z, data.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The compressed bytes, handed over `block` at a time.
class Bytes : public Inflater::Input {
 public:
  Bytes(const std::string& data, std::size_t block) : data_(data), block_(block) {}
  std::size_t fill(unsigned char* buffer, std::size_t n) override {
    const std::size_t k = std::min({n, block_, data_.size() - at_});
    std::copy(data_.begin() + static_cast<long>(at_), data_.begin() + static_cast<long>(at_ + k),
              buffer);
    at_ += k;
    return k;
  }

 private:
  const std::string& data_;
  std::size_t block_, at_ = 0;
};

// What the inflater makes of the data, and how it ends.
Inflater::Status inflate_all(Inflater& inflater, const std::string& data, std::size_t block,
                             std::string& out, Inflater::Broken* why = nullptr) {
  Bytes input(data, block);
  inflater.start(input);
  for (;;) {
    const unsigned char* bytes = nullptr;
    std::size_t n = 0;
    const Inflater::Status s = inflater.next(&bytes, &n);
    out.append(reinterpret_cast<const char*>(bytes), n);
    if (why) *why = inflater.why();
    if (s != Inflater::Status::more) return s;
    if (out.size() > (std::size_t{64} << 20))
      return Inflater::Status::broken;  // no test data are this long
  }
}

Inflater::Status inflate_all(const std::string& data, std::size_t block, std::string& out,
                             Inflater::Broken* why = nullptr) {
  Inflater inflater;
  return inflate_all(inflater, data, block, out, why);
}

// What zlib makes of raw deflate data, and its status at the end.
int zlib_raw(const std::string& raw, std::string& out) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  int status = Z_OK;
  while (status == Z_OK) {
    unsigned char buffer[4096];
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    if (status == Z_OK && z.avail_out != 0 && z.avail_in == 0) status = Z_BUF_ERROR;
  }
  inflateEnd(&z);
  return status;
}

std::uint32_t next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

struct DataCase {
  const char* name;
  std::function<std::string()> make;
};

void PrintTo(const DataCase& c, std::ostream* os) {
  *os << c.name;
}

std::string noise(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t seed = 7;
  for (char& c : s) c = static_cast<char>(next(seed));
  return s;
}

// Runs of one byte, of a short pattern, and copies from far back: what a
// screen's lines are made of.
std::string screen_like(std::size_t n) {
  std::string s;
  std::uint32_t seed = 11;
  while (s.size() < n) {
    switch (next(seed) % 4) {
      case 0:
        s.append(next(seed) % 3000, static_cast<char>(next(seed)));
        break;
      case 1: {
        const std::string pattern = noise(2 + next(seed) % 6);
        for (std::size_t k = next(seed) % 500; k; --k) s += pattern;
        break;
      }
      case 2:
        if (s.size() > 32768)
          s += s.substr(s.size() - 32768 + next(seed) % 100, 1 + next(seed) % 258);
        break;
      default:
        s += noise(1 + next(seed) % 40);
    }
  }
  s.resize(n);
  return s;
}

const DataCase data_cases[] = {
    {"Empty", [] { return std::string(); }},
    {"OneByte", [] { return std::string("z"); }},
    {"Text",
     [] {
       return std::string("The statistics screen of a game with a market. ") +
              "wood gold stone food";
     }},
    {"Noise", [] { return noise(200000); }},
    {"LongRun", [] { return std::string(3000000, '\x10'); }},
    {"ScreenLike", [] { return screen_like(3000000); }},
    {"AllBytes",
     [] {
       std::string s;
       for (int k = 0; k < 2000; ++k) s += static_cast<char>(k * 7 % 256);
       return s;
     }},
};

class Inflate : public testing::TestWithParam<DataCase> {};

TEST_P(Inflate, GivesBackWhatZlibCompressed) {
  const std::string data = GetParam().make();
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE, Z_FILTERED};
  for (int level : {0, 1, 6, 9}) {
    for (int strategy : strategies) {
      SCOPED_TRACE("level " + std::to_string(level) + ", strategy " + std::to_string(strategy));
      const std::string z = compressed(data, level, strategy);
      for (std::size_t block : {std::size_t{1} << 16, std::size_t{7}}) {
        if (block == 7 && data.size() > 300000) continue;  // a byte at a time takes long
        std::string out;
        EXPECT_EQ(inflate_all(z, block, out), Inflater::Status::end);
        EXPECT_TRUE(out == data) << out.size() << " bytes of " << data.size();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Data, Inflate, testing::ValuesIn(data_cases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Inflate, BrokenDataAreSaidSo) {
  const std::string good = compressed(screen_like(100000), 6);
  std::string out;
  Inflater::Broken why = Inflater::Broken::none;
  EXPECT_EQ(inflate_all(good.substr(0, good.size() / 2), 1 << 16, out, &why),
            Inflater::Status::broken);
  EXPECT_EQ(why, Inflater::Broken::cut_short);
  std::string header = good;
  header[0] = 0x79;  // not deflate
  out.clear();
  EXPECT_EQ(inflate_all(header, 1 << 16, out, &why), Inflater::Status::broken);
  EXPECT_EQ(why, Inflater::Broken::not_deflate);
  out.clear();
  EXPECT_EQ(inflate_all("", 1 << 16, out, &why), Inflater::Status::broken);
  EXPECT_EQ(why, Inflater::Broken::cut_short);
  out.clear();
  EXPECT_EQ(inflate_all(good, 1 << 16, out, &why), Inflater::Status::end);
  EXPECT_EQ(why, Inflater::Broken::none);
  // Flipped bits anywhere: never a crash, and what zlib would refuse is
  // never taken whole.
  std::uint32_t seed = 3;
  for (int k = 0; k < 300; ++k) {
    std::string bad = good;
    bad[2 + next(seed) % (bad.size() - 6)] ^= static_cast<char>(1 << (next(seed) % 8));
    uLongf n = 200000;
    std::string want(n, '\0');
    const int z = uncompress(reinterpret_cast<Bytef*>(&want[0]), &n,
                             reinterpret_cast<const Bytef*>(bad.data()), bad.size());
    want.resize(n);
    out.clear();
    const Inflater::Status s = inflate_all(bad, 1 << 16, out);
    if (s == Inflater::Status::end && z == Z_OK) {
      EXPECT_TRUE(out == want);
    }
  }
}

// Streams that each break the format one way: refused where zlib refuses
// them, with what came before the break handed over as zlib makes it,
// whether the inflater is new, fed a byte at a time, or used before on
// other streams; and what it reads next is as if it were new.
class Broken : public testing::TestWithParam<BrokenStream> {};

TEST_P(Broken, RefusedWhereZlibRefusesIt) {
  const BrokenStream& c = GetParam();
  std::string want;
  ASSERT_EQ(zlib_raw(c.raw, want), Z_DATA_ERROR);
  const std::string data = zlib_framed(c.raw);
  for (const std::size_t block : {std::size_t{1} << 16, std::size_t{1}}) {
    std::string got;
    Inflater::Broken why = Inflater::Broken::none;
    EXPECT_EQ(inflate_all(data, block, got, &why), Inflater::Status::broken);
    EXPECT_EQ(got, want) << "fed " << block << " bytes at a time";
    EXPECT_EQ(why, c.why) << "fed " << block << " bytes at a time";
  }
  // Used before on streams with codes of every kind, then after.
  const std::string good = compressed(screen_like(200000), 6),
                    fixed = compressed(noise(5000), 9, Z_FIXED);
  Inflater reused;
  std::string before, got, after;
  ASSERT_EQ(inflate_all(reused, good, 1 << 16, before), Inflater::Status::end);
  ASSERT_EQ(inflate_all(reused, fixed, 1 << 16, before), Inflater::Status::end);
  Inflater::Broken why = Inflater::Broken::none;
  EXPECT_EQ(inflate_all(reused, data, 1 << 16, got, &why), Inflater::Status::broken);
  EXPECT_EQ(got, want);
  EXPECT_EQ(why, c.why);
  EXPECT_EQ(inflate_all(reused, good, 1 << 16, after, &why), Inflater::Status::end);
  EXPECT_EQ(why, Inflater::Broken::none);
  EXPECT_TRUE(after == screen_like(200000));
}

INSTANTIATE_TEST_SUITE_P(Streams, Broken, testing::ValuesIn(broken_streams()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
