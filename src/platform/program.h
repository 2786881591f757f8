// The program's own place in the system: the arguments it was started with,
// the folder its file is in, and names in the system's encoding.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name; on Windows, where the shell does
// not, each with * or ? becomes the files it matches.
std::vector<std::string> program_arguments(int argc, char** argv);

// Whether an argument is a wildcard that matched no file: on Windows, where
// the program expands them and no file name holds * or ?, one that still
// holds them; elsewhere never, as the shell expands them.
bool unmatched_pattern(const std::string& arg);

// The folder the program's file is in, with its separator at the end; empty
// when the system does not say.
std::string program_folder();

// A name read as bytes from a file or a pipe, in the program's encoding: on
// Windows UTF-8 as it is, anything else taken as the ANSI code page.
std::string name_from_bytes(const std::string& bytes);
