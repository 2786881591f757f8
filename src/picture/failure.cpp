#include "picture/failure.h"

const char* const cut_short_words = " is cut short: save the screenshot again";
const char* const inside_headers_words =
    " is a damaged BMP (its pixels would start inside its header): save the screenshot again";
