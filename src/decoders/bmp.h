// True-colour BMP, of which only the lines that the cells lie in are read.
#pragma once

#include <string>

#include "decoders/decoder.h"
#include "picture/source.h"

// Decodes the cells' window of the BMP of another depth than 8 whose first
// bytes are head; otherwise why not.
Failure decode_bmp(Source& source, const unsigned char* head, Decoded& picture,
                   DecodeBuffers& buffers);
