// Writes the hostile pictures whose runs bench/run times and measures, into
// a folder: hostile <folder>. Bombs of each kind, files of a gibibyte that
// the file system need not store, one of a gibibyte of tiny chunks, and the
// 8K RGBA screenshot that must still read.
#include <filesystem>
#include <string>

#include "fixture.h"
#include "formats.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = std::string(argv[1]) + "/";
  const std::uint64_t gibibyte = std::uint64_t{1} << 30;
  write_file(dir + "claim-16bit.png", png_claiming(16384, 8192, 6, zlib(""), 16));
  write_file(dir + "bomb-8bit.png",
             png_claiming(16384, 8192, 6, zlib_bomb(std::uint64_t{16384 * 4 + 1} * 8192)));
  write_file(dir + "bomb-within-limits.png", png_claiming(4096, 4096, 6, zlib_bomb(gibibyte)));
  write_file(dir + "zeros.png", png_signature());
  std::filesystem::resize_file(dir + "zeros.png", gibibyte);
  write_file(dir + "zeros.bmp", sample_screenshot().file().substr(0, 1078));
  std::filesystem::resize_file(dir + "zeros.bmp", gibibyte);
  // A gibibyte of empty text chunks after a header.
  std::string chunks = png_claiming(1024, 768, 2, "").substr(0, 33);
  const std::string block = [] {
    std::string b;
    for (int i = 0; i < 87381; ++i) b += png_chunk("tEXt", "");
    return b;
  }();
  while (chunks.size() + block.size() <= gibibyte) chunks += block;
  write_file(dir + "chunks.png", chunks);
  write_file(dir + "8k-rgba.png", png_file(sample_screenshot(7680, 4320), {PngColours::rgba}));
  return 0;
}
