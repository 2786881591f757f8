// Reading the statistics screen. The kind of a picture is told once, by its
// first bytes, and a table says what reads each kind: the game's own 8-bit
// BMP is read as it is stored (bmp8.*); a PNG or a true-colour BMP is decoded
// first (decoder.*, bmp.*).
#include "reading/screen.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "bmp8/bmp8.h"
#include "decoders/bmp.h"
#include "decoders/decoder.h"
#include "picture/failure.h"
#include "picture/kind.h"
#include "platform/names.h"
#include "reading/bmp8_screen.h"
#include "reading/kept_font.h"
#include "reading/verdict.h"

ScreenReading read_screen(const Decoded& picture, const std::string& path, KeptFont* kept) {
  ScreenReading s;
  s.width = picture.width;
  s.height = picture.height;
  finish([&] { return sample_cells(picture); }, false, path, s, nullptr, kept);
  return s;
}

namespace {

// ---- What reads each kind ----------------------------------------------------

// What the readers keep from one picture to the next.
struct Kept {
  DecodeBuffers& buffers;
  KeptFont& font;
};

// A decoded picture's screen, or why it cannot be decoded.
void read_decoded(const Failure& problem, const Decoded& decoded, Picture& picture,
                  const std::string& path, ScreenReading& s, KeptFont& font) {
  if (!problem.failed()) {
    s = read_screen(decoded, path, &font);
    return;
  }
  refuse(s, path, problem);
  header_size(picture.head, picture.got, s.width, s.height);
  s.verdict = damaged_or_other(s);
}

void read_png(Picture& picture, const std::string& path, ScreenReading& s, Kept& k) {
  Decoded decoded;
  read_decoded(decode_png(picture.source(), picture.head, picture.got, decoded, k.buffers), decoded,
               picture, path, s, k.font);
}

void read_bmp(Picture& picture, const std::string& path, ScreenReading& s, Kept& k) {
  Decoded decoded;
  read_decoded(decode_bmp(picture.source(), picture.head, decoded, k.buffers), decoded, picture,
               path, s, k.font);
}

void read_bmp8(Picture& picture, const std::string& path, ScreenReading& s, Kept& k) {
  read_8bit(picture, path, s, &k.font);
}

bool empty(const unsigned char*, std::size_t got) {
  return got == 0;
}

bool short_bmp(const unsigned char* head, std::size_t got) {
  return is_bmp(head, got) && got < 30;
}

bool any(const unsigned char*, std::size_t) {
  return true;
}

// What reads a picture of each kind, or why none does and what the file is,
// in the order the kinds are told apart.
struct Kind {
  bool (*is)(const unsigned char* head, std::size_t got);
  void (*read)(Picture&, const std::string&, ScreenReading&, Kept&);
  Why refusal;      // where nothing reads it
  Verdict verdict;  // then
};

const Kind kinds[] = {
    {empty, nullptr, Why::empty, Verdict::other_file},
    {is_png, read_png, Why::none, Verdict::screen},
    {is_gif, nullptr, Why::gif, Verdict::gif},
    {is_jpeg, nullptr, Why::jpeg, Verdict::jpeg},
    {is_bmp8, read_bmp8, Why::none, Verdict::screen},
    {short_bmp, nullptr, Why::cut_short, Verdict::damaged},
    {is_bmp, read_bmp, Why::none, Verdict::screen},
    {any, nullptr, Why::not_a_picture, Verdict::other_file},
};

// A file named as a picture is one, as far as its name tells: one that
// cannot be opened, or holds nothing, may still be a statistics screen.
bool named_as_picture(const std::string& name) {
  return std::any_of(std::begin(picture_extensions), std::end(picture_extensions),
                     [&](const char* extension) { return has_extension(name, extension); });
}

ScreenReading read_picture(Picture& picture, const std::string& path, Kept& kept) {
  ScreenReading s;
  if (picture.fault == Fault::cannot_open || picture.fault == Fault::cannot_read ||
      picture.fault == Fault::not_regular) {
    s.opened = picture.fault != Fault::cannot_open;
    // Nothing can be there by a name that Windows refuses ("a*b", "\"a"),
    // nor by one longer than the system takes.
    s.missing = !s.opened && (picture.error == ENOENT || picture.error == ENOTDIR ||
                              picture.error == EINVAL || picture.error == ENAMETOOLONG);
    refuse(s, path, fault_failure(picture));
    s.verdict = named_as_picture(path) ? Verdict::damaged : Verdict::other_file;
    return s;
  }
  for (const Kind& kind : kinds) {
    if (!kind.is(picture.head, picture.got)) continue;
    if (kind.read) {
      kind.read(picture, path, s, kept);
    } else {
      refuse(s, path, {kind.refusal, ""});
      s.verdict = kind.verdict;
      if (picture.got == 0 && named_as_picture(path)) s.verdict = Verdict::damaged;
    }
    break;
  }
  return s;
}

}  // namespace

PictureReader::PictureReader()
    : buffers_(std::make_unique<DecodeBuffers>()), kept_(std::make_unique<KeptFont>()) {}
PictureReader::~PictureReader() = default;

ScreenReading PictureReader::read(const std::string& path, const std::string& name) {
  Picture picture(path);
  Kept kept{*buffers_, *kept_};
  return read_picture(picture, name.empty() ? path : name, kept);
}

ScreenReading PictureReader::read(Source& source, const std::string& name) {
  Picture picture(source);
  Kept kept{*buffers_, *kept_};
  return read_picture(picture, name, kept);
}
