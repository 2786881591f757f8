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

std::string zip_stored(const std::vector<ZipEntry>& entries);

// The CRC-32 of zip and PNG (polynomial 0xEDB88320).
std::uint32_t crc32(const std::string& bytes);
