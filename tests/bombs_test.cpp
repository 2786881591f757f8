// Pictures made to burst, to take long or to lie about themselves: each ends
// in its own words and exit status 1, in bounded memory and with no abort,
// whatever its depth, interlacing or claimed size; and the pictures players
// have, an 8K screenshot among them, still read.
#include <cstdint>
#include <string>
#include <utility>

#include "e2e.h"
#include "fixture.h"
#include "formats.h"

namespace {

const std::string config = "./ 1.5 2 4";
constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;

// The bound on a run's resident memory, and the address space it gets,
// which is what a machine without more memory gives.
RunCase bounded(RunCase c) {
  c.memory_limit_mib = 300;
  c.address_space_mib = 600;
  return c;
}

// A PNG whose data unpack to all the bytes its header claims, as zeros: a
// few bits for every 258 of them.
std::string bomb(std::uint32_t width, std::uint32_t height, int colour_type, int depth,
                 bool interlaced = false) {
  const int channels[] = {1, 0, 3, 1, 2, 0, 4};
  const std::uint64_t line = (std::uint64_t{width} * channels[colour_type] * depth + 7) / 8;
  return png_claiming(width, height, colour_type, zlib_bomb((line + 1) * height), depth,
                      interlaced);
}

std::string refused(const std::string& name, const std::string& why) {
  return "zaq: " + name + " " + why + "\n";
}

const std::string again = ": save the screenshot again";

// The one picture on the command line, refused within the bound.
RunCase refused_alone(const char* name, File picture, const std::string& message) {
  const std::string path = picture.path;
  return bounded(with_args({name,
                            config,
                            {std::move(picture)},
                            "",
                            opening() + parsing(path, "") + closing(),
                            message,
                            1},
                           {path}));
}

// The game's screen as it shows, stored from its top line down.
std::string top_down_as_shown() {
  const Bitmap up = screenshot_bitmap();
  Bitmap down(up.width, -up.height);
  for (std::int64_t r = 0; r < up.rows(); ++r) {
    for (std::int64_t c = 0; c < up.width; ++c)
      down.put(r, c, up.pixels[static_cast<std::size_t>((up.rows() - 1 - r) * up.stride() + c)]);
  }
  return down.file();
}

std::string with_compression(std::uint32_t compression) {
  std::string f = screenshot().str();
  put_le32(f, 30, compression);
  return f;
}

std::string gif_with_an_eight_at_byte_28() {
  std::string f = "GIF89a" + std::string(34, '\0');
  put_le16(f, bpp_at, 8);
  return f;
}

// The picture's head, and zeros to a gibibyte that the file system need not
// store.
File sparse(const std::string& path, const std::string& head) {
  File f{path, head};
  f.size = gibibyte;
  return f;
}

std::string png_broken_data() {
  std::string broken = screenshot_png();
  for (std::size_t i = 100; i < 140; ++i) broken[i] = static_cast<char>(~broken[i]);
  return with_sums_made_again(broken);
}

const RunCase bomb_cases[] = {
    refused_alone("PngBombOf8BitRgba", made("p.png", [] { return bomb(16384, 8192, 6, 8); }),
                  refused("p.png",
                          "is 16384x8192 pixels of 8-bit RGBA, which take 1025 MiB to "
                          "decode; ZAQ decodes at most 256 MiB")),
    refused_alone("PngBombOf16BitRgba", made("p.png", [] { return bomb(16384, 8192, 6, 16); }),
                  refused("p.png",
                          "is 16384x8192 pixels of 16-bit RGBA, which take 2049 MiB to "
                          "decode; ZAQ decodes at most 256 MiB")),
    refused_alone("PngBombOf16BitRgbaInterlaced",
                  made("p.png", [] { return bomb(16384, 8192, 6, 16, true); }),
                  refused("p.png",
                          "is 16384x8192 pixels of 16-bit RGBA, interlaced, which take 3585 "
                          "MiB to decode; ZAQ decodes at most 256 MiB")),
    refused_alone("PngBombOfAPalette", made("p.png", [] { return bomb(16384, 16384, 3, 8); }),
                  refused("p.png",
                          "is 16384x16384 pixels of 8-bit palette, which take 1537 MiB to "
                          "decode; ZAQ decodes at most 256 MiB")),
    // 65 bytes that once aborted the run where memory was short.
    refused_alone("PngOf65BytesClaiming16BitRgba",
                  {"p.png", png_claiming(16384, 8192, 6, zlib(""), 16)},
                  refused("p.png",
                          "is 16384x8192 pixels of 16-bit RGBA, which take 2049 MiB to "
                          "decode; ZAQ decodes at most 256 MiB")),
    // Within the limits by its header, it unpacks to far more than that past
    // the cells, which is never inflated: it is read as the picture it is,
    // here one with nothing in its cells, in the time its cells take.
    refused_alone(
        "PngBombPastTheCellsIsNotInflated",
        made("p.png", [] { return png_claiming(4096, 4096, 6, zlib_bomb(gibibyte)); }),
        "zaq: p.png: no number in any of the 18 cells: it is 4096x4096 pixels, not the game's "
        "1024x768; save the whole screen with the game's own key, at 1024x768, neither cut nor "
        "scaled\n"),
    // No picture's message is another's.
    bounded(with_args(
        {"EachPictureWithItsOwnReason",
         config,
         {made("a.png", png_broken_data),
          made("b.png",
               [] { return png_claiming(1024, 768, 2, zlib_bomb(std::uint64_t{512} << 20)); })},
         "",
         opening() + parsing("a.png", "") + parsing("b.png", "") + closing(),
         refused("a.png", "is a damaged PNG (Corrupt PNG)" + again) +
             refused("b.png",
                     "is a damaged PNG (it holds far more data than its pixels "
                     "need)" +
                         again),
         1},
        {"a.png", "b.png"})),
    // What players have still reads, in the same bound.
    bounded(with_args(
        {"EightKRgbaPng",
         config,
         {made("big.png",
               [] { return png_file(screenshot_bitmap(game, 7680, 4320), {PngColours::rgba}); })},
         "",
         opening() + shown("big.png", game_results, game_table) + closing(),
         "",
         0},
        {"big.png"})),
    // A gibibyte of zeros takes no longer than its first bytes tell.
    bounded(
        with_args({"PngSignatureAndAGibibyteOfZeros",
                   config,
                   {sparse("p.png", png_signature())},
                   "",
                   opening() + parsing("p.png", "") + closing(),
                   refused("p.png", "is a damaged PNG (its first chunk is not its header)" + again),
                   1},
                  {"p.png"})),
    refused_alone("PngHeaderAndAGibibyteOfZeros",
                  sparse("p.png", png_claiming(1024, 768, 2, "").substr(0, 33)),
                  refused("p.png", "is a damaged PNG (its chunks are broken)" + again)),
    // A walk through its chunks would take seconds.
    refused_alone(
        "PngOfAMillionChunks",
        made("p.png",
             [] {
               std::string chunks;
               const std::string one = png_chunk("tEXt", "");
               for (int i = 0; i <= 1 << 20; ++i) chunks += one;
               return png_claiming(1024, 768, 2, "").substr(0, 33) + chunks;
             }),
        refused("p.png", "is a damaged PNG (it holds more chunks than any picture does)" + again)),
    refused_alone("PngWithoutPixels",
                  {"p.png", png_claiming(1024, 768, 2, "").substr(0, 33) + png_chunk("IEND", "")},
                  refused("p.png", "is a damaged PNG (it holds no pixels)" + again)),
    refused_alone("BmpHeaderAndAGibibyteOfZeros",
                  sparse("p.bmp", screenshot().str().substr(0, 1078)), no_number("p.bmp")),
};

INSTANTIATE_TEST_SUITE_P(Bombs, Run, testing::ValuesIn(bomb_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The picture p.bmp typed at the prompt, and refused in its own words.
RunCase refusal(const char* name, Bytes picture, const std::string& why) {
  return {name,
          config,
          {{"p.bmp", std::move(picture)}},
          "p\n",
          dialogue("./", "./p.bmp", ""),
          refused("./p.bmp", why),
          1};
}

// Each kind of file in its own words, and nothing read from bytes that are
// not pixels.
const RunCase kind_cases[] = {
    refusal("Rle8CompressedBmp", with_compression(1),
            "is an RLE-compressed BMP: save it uncompressed"),
    refusal("Rle4CompressedBmp", with_compression(2),
            "is an RLE-compressed BMP: save it uncompressed"),
    refusal("JpegCompressedBmp", with_compression(4), "is a compressed BMP: save it uncompressed"),
    refusal("GifWithAnEightAtByte28", gif_with_an_eight_at_byte_28(),
            "is a GIF, which ZAQ does not read: save the screenshot as BMP or PNG"),
    refusal("PngWhoseFirstChunkIsNotItsHeader",
            png_signature() + png_chunk("tEXt", "made by hand") +
                screenshot_png().substr(png_signature().size()),
            "is a damaged PNG (its first chunk is not its header)" + again),
    // Stored from its top line down, read in the order it shows.
    {"TopDownBmpAsItShows",
     config,
     {{"p.bmp", top_down_as_shown()}},
     "p\n",
     dialogue("./", "./p.bmp", game_results),
     "",
     0},
    // Notepad's "Unicode": one message, and the values its bytes give.
    with_args({"ConfigInUtf16",
               std::string("\xff\xfe.\0/\0 \0001\0.\0005\0 \0002\0 \0004\0", 22),
               {{"p.bmp", screenshot()}},
               "",
               opening() + shown("p.bmp", food_alone, game_table) + closing(),
               "zaq: config.txt is saved as UTF-16 (Notepad's \"Unicode\"); save it as UTF-8 or "
               "ANSI\n",
               0},
              {"p.bmp"}),
};

INSTANTIATE_TEST_SUITE_P(Named, Run, testing::ValuesIn(kind_cases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
