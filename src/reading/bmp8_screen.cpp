// The statistics screen of the game's own 8-bit BMP, read as it is stored:
// its cells drawn in the game's ink, and weighed; where they show too
// little, another colour, or the order the picture shows.
#include "reading/bmp8_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "extended/wrap.h"
#include "picture/cells.h"
#include "picture/failure.h"
#include "picture/kind.h"
#include "picture/look.h"
#include "reading/verdict.h"

Failure fault_failure(const Picture& picture) {
  switch (picture.fault) {
    case Fault::none:
      break;
    case Fault::cannot_open:
      return {Why::cannot_open, std::strerror(picture.error)};
    case Fault::cannot_read:
      return {Why::cannot_read, std::strerror(picture.error)};
    case Fault::not_regular:
      return {Why::not_a_file, ""};
  }
  switch (picture.header) {
    case Header::unread:
    case Header::bmp8:
      break;
    case Header::short_header:
      return {Why::not_8bit, "only " + std::to_string(picture.got) +
                                 (picture.got == 1 ? " byte" : " bytes") + " long"};
    case Header::not_8bit:
      return {Why::not_8bit, std::to_string(picture.info.bpp) +
                                 (picture.info.bpp == 1 ? " bit" : " bits") + " per pixel"};
  }
  return {};
}

// ---- The statistics screen -----------------------------------------------------

namespace {

// Whether the file ends before the last line its cells need, read in the
// order of its storage or, flipped, in the order the picture shows.
bool cut_short(Picture& picture, bool flipped) {
  const std::int64_t size = picture.size;
  const std::int64_t lines = std::abs(std::int64_t{to_int32(picture.info.height)});
  const std::int64_t stride = line_stride(picture.info);
  const Rows rows = cell_rows();
  std::int64_t first = rows.x0, last = rows.x - 1;
  if (flipped) last = lines - 1 - first;
  last = std::min(last, lines - 1);
  if (size < 0 || last < 0) return false;
  return size <
         picture.info.offset + last * stride + std::min<std::int64_t>(stride, cell_columns().y);
}

void draw_cells(Picture& picture, ScreenReading& s, CellLooks& looks) {
  looks.assign(cell_count, CellLook{});
  for (int i = 0; i < cell_count; ++i) {
    const Cell& c = cells[i];
    s.readings[i] = draw(c.rows.x0, c.rows.x, c.columns.y0, c.columns.y, picture, &s.digits[i],
                         &s.doubtful[i], &looks[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

void read_8bit(Picture& picture, const std::string& path, ScreenReading& s, KeptFont* kept) {
  const std::int32_t height = to_int32(picture.info.height);  // negative when stored top down
  s.width = picture.info.width;
  s.height = std::abs(std::int64_t{height});
  s.bottom_up = height >= 0;
  const auto pixels = [&] { return sample_cells(picture); };
  const std::uint32_t compressed = compression(picture.head, picture.got, picture.info);
  if (compressed) {
    refuse(s, path, {Why::compressed_bmp, compressed <= 2 ? "an RLE-compressed" : "a compressed"});
    s.verdict = damaged_or_other(s);
    return;
  }
  // Pixels said to start inside the headers would be read from the palette.
  if (std::int64_t{picture.info.offset} < bmp_headers_end(picture.head, picture.got)) {
    refuse(s, path, {Why::pixels_in_headers, ""});
    s.verdict = damaged_or_other(s);
    return;
  }
  // A picture stored top down whose storage order shows nothing is read in
  // the order it shows, as a decoded picture is.
  const bool short_as_stored = cut_short(picture, false);
  const bool may_flip = height < 0 && !cut_short(picture, true);
  CellLooks looks;
  if (!short_as_stored) {
    draw_cells(picture, s, looks);
    const Weighing stored = weigh(pixels, true, path, s, &looks, kept);
    if (settled(stored, s) || !may_flip) return conclude(stored, path, s);
  }
  if (may_flip) {
    picture.flipped = s.height;
    s.bottom_up = true;
    draw_cells(picture, s, looks);
    finish(pixels, true, path, s, &looks, kept);
    return;
  }
  refuse(s, path, {Why::cut_short, ""});
  s.verdict = damaged_or_other(s);
}
