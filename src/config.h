// config.txt: the path prefix of the screenshots and the three coefficients.
#pragma once

#include <string>
#include <vector>

#include "report.h"

// Sets name and k from the text of config.txt. Whatever is missing or cannot
// be read is left empty, or 0. Returns the lines to show on standard error,
// none when the configuration is complete and valid.
using Warnings = std::vector<std::string>;
Warnings parse_config(const std::string& text, std::string& name, Coefficients& k);

// Reads the file at path and parses it; a file that cannot be read leaves the
// same values as an empty one.
Warnings read_config(const char* path, std::string& name, Coefficients& k);
