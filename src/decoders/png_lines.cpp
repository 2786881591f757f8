// A PNG's lines read as they are inflated, as far as the last one a
// statistics screen's cells need: a 1024x768 screenshot's cells lie in its
// lines 87 to 279, so most of its data are never unfiltered, and an 8K one
// takes no more memory than a line and the cells' window.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bytes/bytes.h"
#include "bytes/crc32.h"
#include "decoders/inflate.h"
#include "decoders/png.h"

namespace {

// What stb_image says of data it cannot inflate or unfilter.
const Failure corrupt{Why::damaged_png, "Corrupt PNG"};
const Failure wrong_sum{Why::damaged_png, wrong_sums};

// The data of the IDAT chunks, one after the other, from the source, each
// chunk's check sum checked as its last byte is handed over: a chunk whose
// sum fails ends the data there.
class ImageData : public Inflater::Input {
 public:
  ImageData(Source& source, std::int64_t first_chunk) : source_(source), next_(first_chunk) {}

  std::size_t fill(unsigned char* buffer, std::size_t n) override {
    while (!ended_ && left_ == 0) open_next();
    if (ended_) return 0;
    const long got = source_.read_at(
        at_, buffer,
        static_cast<std::size_t>(std::min<std::int64_t>(left_, static_cast<std::int64_t>(n))));
    if (got <= 0) {
      ended_ = true;
      return 0;
    }
    at_ += got;
    left_ -= got;
    crc_ = crc32(crc_, buffer, static_cast<std::size_t>(got));
    if (left_ == 0) close_chunk();
    return ended_ ? 0 : static_cast<std::size_t>(got);
  }

  // Reads what the inflater left of the chunk it stopped in, so that its
  // sum is checked too.
  void finish() {
    unsigned char block[4096];
    while (!ended_ && left_ > 0) fill(block, sizeof block);
  }

  // Whether a chunk's check sum failed.
  bool sum_failed() const { return sum_failed_; }

 private:
  void open_next() {
    unsigned char header[8];
    if (source_.read_at(next_, header, 8) != 8) {
      ended_ = true;
      return;
    }
    const bool data = std::memcmp(header + 4, "IDAT", 4) == 0;
    if (!data && seen_) {
      ended_ = true;  // the data chunks stand together
      return;
    }
    if (std::memcmp(header + 4, "IEND", 4) == 0) ended_ = true;
    at_ = next_ + 8;
    next_ = at_ + be32(header) + 4;  // and its check sum
    if (!data) return;
    seen_ = true;
    left_ = be32(header);
    crc_ = crc32(0, header + 4, 4);
    if (left_ == 0) close_chunk();
  }

  void close_chunk() {
    unsigned char sum[4];
    if (source_.read_at(at_, sum, 4) == 4 && be32(sum) == crc_) return;
    sum_failed_ = ended_ = true;
  }

  Source& source_;
  std::int64_t next_, at_ = 0, left_ = 0;
  std::uint32_t crc_ = 0;
  bool seen_ = false, ended_ = false, sum_failed_ = false;
};

// The Paeth predictor without a branch on the data, whose textures send a
// branch either way at random: a, unless b is strictly nearer, and either,
// unless c is strictly nearer still.
inline int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int nearest = pb < pa ? pb : pa;
  const int ab = pb < pa ? b : a;
  return pc < nearest ? c : ab;
}

unsigned char byte(int v) {
  return static_cast<unsigned char>(v);
}

// Undoes a line's filter over its bytes [from, n), from its bytes as
// inflated into `line`, with the line above it, `bpp` bytes a pixel: a byte
// at a time.
bool unfilter_bytes(int filter, const unsigned char* in, const unsigned char* above,
                    unsigned char* line, std::size_t n, std::size_t bpp, std::size_t from) {
  switch (filter) {
    case 1:
      for (std::size_t i = from; i < n; ++i) line[i] = byte(in[i] + (i >= bpp ? line[i - bpp] : 0));
      return true;
    case 2:
      for (std::size_t i = from; i < n; ++i) line[i] = byte(in[i] + above[i]);
      return true;
    case 3:
      for (std::size_t i = from; i < n; ++i)
        line[i] = byte(in[i] + (((i >= bpp ? line[i - bpp] : 0) + above[i]) >> 1));
      return true;
    case 4:
      for (std::size_t i = from; i < n; ++i) {
        const int left = i >= bpp ? line[i - bpp] : 0, corner = i >= bpp ? above[i - bpp] : 0;
        line[i] = byte(in[i] + paeth(left, above[i], corner));
      }
      return true;
    default:
      return false;
  }
}

// Undoes a line's filter over its first n bytes, from its bytes as inflated
// into `line`, with the line above it, `bpp` bytes a pixel. Each byte
// depends on the same byte of the pixel before it, which is kept at hand,
// not read back from the line just written: a pixel's bytes then go
// through side by side.
template <std::size_t bpp>
bool unfilter_pixels(int filter, const unsigned char* __restrict in,
                     const unsigned char* __restrict above, unsigned char* __restrict line,
                     std::size_t n) {
  const std::size_t whole = n / bpp * bpp;
  int left[bpp] = {}, corner[bpp] = {};
  switch (filter) {
    case 1:
      for (std::size_t i = 0; i < whole; i += bpp)
        for (std::size_t k = 0; k < bpp; ++k) line[i + k] = byte(left[k] += in[i + k]);
      break;
    case 2:
      for (std::size_t i = 0; i < n; ++i) line[i] = byte(in[i] + above[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < whole; i += bpp)
        for (std::size_t k = 0; k < bpp; ++k)
          line[i + k] = byte(left[k] = (in[i + k] + ((left[k] + above[i + k]) >> 1)) & 0xff);
      break;
    case 4:
      for (std::size_t i = 0; i < whole; i += bpp) {
        for (std::size_t k = 0; k < bpp; ++k) {
          const int up = above[i + k];
          line[i + k] = byte(left[k] = (in[i + k] + paeth(left[k], up, corner[k])) & 0xff);
          corner[k] = up;
        }
      }
      break;
    default:
      return false;
  }
  // A line cut within a pixel, at the cells' last column: its last bytes.
  return unfilter_bytes(filter, in, above, line, n, bpp, whole);
}

bool unfilter(int filter, const unsigned char* in, const unsigned char* above, unsigned char* line,
              std::size_t n, std::size_t bpp) {
  switch (bpp) {
    case 3:
      return unfilter_pixels<3>(filter, in, above, line, n);
    case 4:
      return unfilter_pixels<4>(filter, in, above, line, n);
    default:
      return unfilter_bytes(filter, in, above, line, n, bpp, 0);
  }
}

// The lines held as they are inflated, at most `most` of them, until one
// that the cells need comes, and then unfiltered from the last one filtered
// without the line above it (None, Sub): a picture saved with a filter
// chosen for each line has one such every few lines, and the lines above it
// are then never unfiltered. Each byte depends on bytes left of it and above
// it alone, whatever the filter: a line is unfiltered only as far as the
// cells' last column, its first `used` bytes.
class HeldLines {
 public:
  HeldLines(std::vector<unsigned char>& buffers, std::size_t stride, std::size_t used,
            std::size_t pixel)
      : used_(used),
        pixel_(pixel),
        most_(std::clamp<std::size_t>(room / std::max<std::size_t>(used, 1), 1, most_lines)) {
    // The line being gathered where the inflater hands it over in parts, a
    // line of zeros above the first, two lines unfiltered in turn, and the
    // lines held.
    buffers.resize(4 * (stride + 1) + most_ * used);
    partial_ = buffers.data();
    unsigned char* const zeros = partial_ + stride + 1;
    raw_[0] = zeros + stride + 1;
    raw_[1] = zeros + 2 * (stride + 1);
    held_ = raw_[1] + stride + 1;
    std::fill(zeros, zeros + stride, 0);
    above_ = zeros;
  }

  // Where a line that the inflater hands over in parts is gathered.
  unsigned char* partial() const { return partial_; }

  // A line held stands where the inflater handed it over until the next
  // call, and then in its place among the held lines: one dropped before is
  // never copied. Asked before each call.
  void settle() {
    for (std::size_t k = 0; k < count_; ++k) {
      unsigned char* const place = held_ + slot(k) * used_;
      if (at_[slot(k)] != place) std::memcpy(place, at_[slot(k)], used_);
      at_[slot(k)] = place;
    }
  }

  // Holds the next line, filtered with `filter`, from `in`.
  void hold(const unsigned char* in, int filter) {
    if (filter <= 1) count_ = 0;  // the lines held before it are never needed
    if (count_ == most_) unfilter_first();
    const std::size_t k = slot(count_);
    at_[k] = in;
    if (in == partial_) {  // where the next line is gathered
      std::memcpy(held_ + k * used_, in, used_);
      at_[k] = held_ + k * used_;
    }
    filter_[k] = filter;
    ++count_;
  }

  // Unfilters every line held; the last one, unfiltered.
  const unsigned char* unfilter_all() {
    while (count_) unfilter_first();
    return above_;
  }

 private:
  static constexpr std::size_t room = 256 * 1024, most_lines = 64;

  std::size_t slot(std::size_t k) const { return (first_ + k) % most_; }

  void unfilter_first() {
    const unsigned char* in = at_[first_];
    unsigned char* const line = raw_[turn_];
    turn_ ^= 1;
    if (filter_[first_] == 0)
      std::memcpy(line, in, used_);
    else
      unfilter(filter_[first_], in, above_, line, used_, pixel_);
    above_ = line;
    first_ = (first_ + 1) % most_;
    --count_;
  }

  const std::size_t used_, pixel_, most_;
  unsigned char* partial_;
  unsigned char* raw_[2];
  unsigned char* held_;
  const unsigned char* above_;  // the line unfiltered last
  int turn_ = 0;
  int filter_[most_lines];
  const unsigned char* at_[most_lines];
  std::size_t first_ = 0, count_ = 0;
};

// A line's colours, from its unfiltered bytes, in the columns [left, right):
// a loop for each kind, as this runs for every pixel kept.
class LineColours {
 public:
  LineColours(const PngLayout& png, std::int64_t left, std::int64_t right, std::size_t pixel)
      : type_(png.colour_type),
        from_(static_cast<std::size_t>(left) * pixel),
        pixel_(pixel),
        step_(png.depth == 16 ? 2 : 1),  // the high byte of 16 bits
        columns_(static_cast<std::size_t>(std::max<std::int64_t>(right - left, 0))) {}

  std::size_t columns() const { return columns_; }

  // A palette's colours, from where the layout found them; false where it
  // found none.
  bool read_palette(Source& source, const PngLayout& png) {
    unsigned char p[256 * 3] = {};
    if (png.palette_at < 0) return false;
    source.read_at(png.palette_at, p, static_cast<std::size_t>(png.palette_bytes));
    for (int i = 0; i < 256; ++i)
      palette_[i] = static_cast<std::uint32_t>(p[3 * i]) << 16 |
                    static_cast<std::uint32_t>(p[3 * i + 1]) << 8 | p[3 * i + 2];
    return true;
  }

  void keep(const unsigned char* line, std::uint32_t* out) const {
    const unsigned char* p = line + from_;
    switch (type_) {
      case 2:
      case 6:
        for (std::size_t c = 0; c < columns_; ++c, p += pixel_)
          out[c] = static_cast<std::uint32_t>(p[0]) << 16 |
                   static_cast<std::uint32_t>(p[step_]) << 8 | p[2 * step_];
        break;
      case 3:
        for (std::size_t c = 0; c < columns_; ++c) out[c] = palette_[p[c]];
        break;
      default:  // grey, and grey with alpha
        for (std::size_t c = 0; c < columns_; ++c, p += pixel_)
          out[c] = static_cast<std::uint32_t>(p[0]) * 0x010101u;
    }
  }

 private:
  const int type_;
  const std::size_t from_, pixel_, step_, columns_;
  std::uint32_t palette_[256] = {};
};

}  // namespace

bool png_lines_readable(const PngLayout& png) {
  return !png.interlaced && (png.depth == 8 || (png.depth == 16 && png.colour_type != 3));
}

Failure png_lines(Source& source, const PngLayout& png, const std::vector<std::int64_t>& wanted,
                  std::int64_t left, std::int64_t right, std::uint32_t* pixels, Inflater& inflater,
                  std::vector<unsigned char>& buffers) {
  const std::size_t width = static_cast<std::size_t>(png.width);
  const std::size_t pixel = static_cast<std::size_t>(png_channels(png.colour_type) * png.depth / 8);
  const std::size_t stride = width * pixel;
  const std::int64_t bottom = wanted.empty() ? 0 : wanted.back() + 1;
  LineColours colours(png, left, right, pixel);
  if (png.colour_type == 3 && !colours.read_palette(source, png)) return corrupt;
  HeldLines lines(
      buffers, stride,
      std::min(stride, static_cast<std::size_t>(std::max<std::int64_t>(right, 0)) * pixel), pixel);
  unsigned char* const partial = lines.partial();
  ImageData data(source, 33);  // the chunks after the signature and the header
  inflater.start(data);
  std::size_t filled = 0;  // bytes of the current line, its filter first
  std::size_t next_wanted = 0;
  int filter = 0;
  std::int64_t y = 0;
  while (y < bottom) {
    lines.settle();
    const unsigned char* bytes = nullptr;
    std::size_t n = 0;
    if (inflater.next(&bytes, &n) != Inflater::Status::more)
      return data.sum_failed() ? wrong_sum : corrupt;
    while (n && y < bottom) {
      if (filled == 0) {
        filter = *bytes++;
        --n;
        filled = 1;
        continue;
      }
      // The line's bytes where they lie, whole, or gathered.
      const unsigned char* in = bytes;
      if (filled == 1 && n >= stride) {
        bytes += stride, n -= stride;
      } else {
        const std::size_t k = std::min(n, stride + 1 - filled);
        std::memcpy(partial + filled - 1, bytes, k);
        bytes += k, n -= k, filled += k;
        if (filled < stride + 1) continue;
        in = partial;
      }
      filled = 0;
      if (filter > 4) return corrupt;
      lines.hold(in, filter);
      if (next_wanted < wanted.size() && wanted[next_wanted] == y)
        colours.keep(lines.unfilter_all(), pixels + next_wanted++ * colours.columns());
      ++y;
    }
  }
  // What lies after the cells' last line is not inflated: a burst of data
  // there, or a break, costs nothing and changes nothing. The chunk the
  // cells end in is read to its end, so that its sum, which covers them,
  // is checked.
  data.finish();
  return data.sum_failed() ? wrong_sum : Failure{};
}
