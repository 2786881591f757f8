// The statistics screen of the game's own 8-bit BMP.
#pragma once

#include <string>

#include "bmp8/bmp8.h"
#include "picture/screen_reading.h"

// One line for standard error, "zaq: ...", saying why the picture cannot be read.
std::string fault_message(const Picture& picture, const std::string& path);

// Reads the statistics screen of an 8-bit picture, as the game stores it:
// in palette index 0x33 where the game's ink reads the cells, otherwise in
// the colour that reads them; a picture stored top down whose storage order
// shows nothing is read in the order it shows. `path` names it.
void read_8bit(Picture& picture, const std::string& path, ScreenReading& s);
