// The number that the screenshot reader gives for one cell.
#pragma once

#include <cstdint>

#include "extended/wrap.h"

// -1: the picture cannot be opened; -2: it is not an 8-bit BMP; otherwise the
// number shown in the cell, built modulo 2^32 as the game's counters wrap.
using Reading = std::int32_t;
