/*
 * Builds the sentence shown for a picture that was not read, by joining a reason's fixed words
 * with the picture's name and the failure's detail. The words stand in a constant table that the
 * reason's own number indexes, and a check at compile time keeps table and enumeration in step, so
 * the lookup needs no search.
 */
#include "picture/failure.h"

#include <cstddef>
#include <iterator>

namespace {

// A reason's words: before the name, between the name and the detail, and
// after the detail.
struct Words {
  // Read only by the compile-time check; the lookup goes by the row's place.
  Why why;
  const char *before, *between, *after;
};

constexpr const char* again = ": save the screenshot again";
constexpr const char* as_bmp_or_png = ": save the screenshot as BMP or PNG";

// A piece with nothing to say is an empty string, not null, because all three are appended for
// every reason.
constexpr Words words[] = {
    {Why::none, "", "", ""},
    {Why::cannot_open, "cannot open ", ": ", ""},
    {Why::cannot_read, "cannot read ", ": ", ""},
    {Why::not_a_file, "cannot read ", ": not a regular file", ""},
    {Why::empty, "", " is empty", ""},
    {Why::gif, "", " is a GIF, which ZAQ does not read", as_bmp_or_png},
    {Why::jpeg, "", " is a JPEG, whose colours are not the game's", as_bmp_or_png},
    {Why::not_a_picture, "", " is not a BMP or PNG picture", ""},
    {Why::not_8bit, "", " is not an 8-bit BMP (", ")"},
    {Why::cut_short, "", " is cut short", again},
    {Why::compressed_bmp, "", " is ", " BMP: save it uncompressed"},
    {Why::pixels_in_headers, "", " is a damaged BMP (its pixels would start inside its header)",
     again},
    {Why::other_bmp, "", " is ", ": save the screenshot as an 8-, 24- or 32-bit BMP, or as PNG"},
    {Why::bmp_without_pixels, "", " is a damaged BMP (it has no pixels)", again},
    {Why::too_large, "", " is ", ""},
    {Why::no_memory, "",
     " is too large to decode in the memory there is: save the screenshot at 1024x768", ""},
    {Why::damaged_png, "", " is a damaged PNG (", "): save the screenshot again"},
    {Why::too_much_data, "", " is a damaged PNG (it holds far more data than its pixels need)",
     again},
};

constexpr bool in_order() {
  for (std::size_t i = 0; i < std::size(words); ++i)
    if (static_cast<std::size_t>(words[i].why) != i) return false;
  // Rows lacking at the end would pass the loop, so the length is compared too; an enumerator
  // added after too_much_data must replace it here.
  return static_cast<std::size_t>(Why::too_much_data) + 1 == std::size(words);
}
static_assert(in_order(), "a reason's words stand at its place, and every reason has them");

}  // namespace

std::string failure_words(const std::string& name, const Failure& failure) {
  const Words& w = words[static_cast<std::size_t>(failure.why)];
  // not_8bit with the detail "24 bits per pixel" gives "a.bmp is not an 8-bit BMP (24 bits per
  // pixel)". The detail is added whatever the reason.
  return w.before + name + w.between + failure.detail + w.after;
}
