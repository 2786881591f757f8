// A zip archive with its files stored whole, as the Office Open XML formats
// package their parts: no compression, and no date, so that the same files
// always make the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name, bytes;
};

// The archive; false when it would pass 4 GiB, beyond which the format's
// sizes and places do not reach (more than `limit` bytes, for tests).
bool zip_stored(const std::vector<ZipEntry>& entries, std::string& archive,
                std::uint64_t limit = 0xffffffffu);

// The names of the files in the zip archive at path, from its central
// directory; false when it is no zip archive that can be read.
bool zip_names(const std::string& path, std::vector<std::string>& names);
