// Why a picture is not read: one reason, the first that its readers find,
// with the particulars that some reasons tell (the system's error, what a
// BMP is instead, a size, what is broken in a PNG). One table gives each
// reason its words; the "zaq: " before them is put where they are shown.
#pragma once

#include <string>

enum class Why {
  none,                // nothing stopped it
  cannot_open,         // the system's error in `detail`
  cannot_read,         // the same
  not_a_file,          // a folder, a FIFO or a device
  empty,               // a file of no bytes
  gif,                 // a GIF, which ZAQ does not read
  jpeg,                // a JPEG, whose colours are not the game's
  not_a_picture,       // neither a BMP nor a PNG
  not_8bit,            // of the 8-bit reader alone: "only 29 bytes long", "24 bits per pixel"
  cut_short,           // the file ends before the lines that the cells need
  compressed_bmp,      // "an RLE-compressed" or "a compressed" 8-bit BMP
  pixels_in_headers,   // a BMP whose pixels would start inside its headers
  other_bmp,           // a BMP of a kind no reader reads: "a 16-bit BMP"
  bmp_without_pixels,  // a BMP of no width or no height
  too_large,           // past the decoders' limits: "20000x20000 pixels; ZAQ decodes ..."
  no_memory,           // too large for the memory there is
  damaged_png,         // what is broken: "its header is broken"
  too_much_data,       // a PNG of far more data than its pixels need, as a bomb is
};

struct Failure {
  Why why = Why::none;
  std::string detail;

  bool failed() const { return why != Why::none; }
};

// The words of a failure, the picture's name among them: "game1.bmp is cut
// short: save the screenshot again".
std::string failure_words(const std::string& name, const Failure& failure);
