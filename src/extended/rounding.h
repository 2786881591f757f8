// The one rounding step of the extended format, shared by its arithmetic and
// its decimal conversion.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "extended/wide.h"

// |result| = bits * 2^(exponent - 127), rounded to 64 bits, to nearest with
// ties to even. Every bit below the significand's last one counts; a
// subnormal result is shifted down first and rounded once, an overflow is
// an infinity.
Extended round_pack(bool negative, std::int32_t exponent, U128 bits);
