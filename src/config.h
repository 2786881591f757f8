// config.txt: the path prefix of the screenshots and the three coefficients.
#pragma once

#include <string>

#include "report.h"

// Sets name and k from the text of config.txt. Whatever is missing or cannot
// be read is left empty, or 0. Returns the warning line to show, or
// "" when the configuration is complete and valid.
std::string parse_config(const std::string& text, std::string& name, Coefficients& k);

// Reads the file at path and parses it; a file that cannot be read leaves the
// same values as an empty one.
std::string read_config(const char* path, std::string& name, Coefficients& k);
