// The words that say why a picture cannot be read, shared by the readers of
// each kind.
#pragma once

// The message of a picture cut short before its cells, after its name.
extern const char* const cut_short_words;
// After the name of a BMP whose pixels are said to start inside its headers.
extern const char* const inside_headers_words;
