// Whether a picture's name marks it as a copy of another: the names that
// Windows, the file managers and the browsers give a file copied beside
// its original or saved again, in the languages they speak.
#pragma once

#include <string>

// "game5 - Copy.bmp", "game5 - Kopie (2).bmp", "game5 copy 2.png",
// "game5 (copy).bmp", "game5 (1).bmp", "Copy of game5.bmp"; the name may
// be a path, of which its last part counts.
bool names_a_copy(const std::string& name);
