// The run of the program: the command line, config.txt, the dialogue or the
// pictures named, and the writer that shows them.
#pragma once

#include <string>
#include <vector>

// The whole run with the arguments after the program's name; the exit status.
int run(const std::vector<std::string>& args);
