// The statistics screen of the game's own 8-bit BMP.
#pragma once

#include <string>

#include "bmp8/bmp8.h"
#include "picture/screen_reading.h"

// Why the picture cannot be read, as its opening found; none where it can.
Failure fault_failure(const Picture& picture);

// Reads the statistics screen of an 8-bit picture, as the game stores it:
// in palette index 0x33 where the game's ink reads the cells, otherwise in
// the colour that reads them; a picture stored top down whose storage order
// shows nothing is read in the order it shows. `path` names it.
class KeptFont;
void read_8bit(Picture& picture, const std::string& path, ScreenReading& s, KeptFont* kept);
