// How much of a picture the decoders take on, in one place: what lies past
// these is refused before it is decoded or walked.
#pragma once

#include <cstdint>

// The largest picture that is decoded: 16384 pixels a side, and 256 MiB of
// memory for the decoder, which an 8K screenshot in RGBA takes.
constexpr std::int64_t largest_side = 16384;
constexpr std::int64_t decoding_limit = std::int64_t{256} << 20;

// Encoders write a PNG's data in chunks of kilobytes; the 256 MiB decoded at
// most take a few thousand, and a million even in chunks of 256 bytes. More
// are no picture's, and would take seconds to walk.
constexpr std::int64_t most_chunks = std::int64_t{1} << 20;
