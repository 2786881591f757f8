// The program's own place in the system: the arguments it was started with,
// the folder its file is in, and names in the system's encoding.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, as the system gives them.
std::vector<std::string> program_arguments(int argc, char** argv);

// Whether an argument is a wildcard: on Windows, where the program expands
// them and no file's name holds * or ?, one that holds them; elsewhere
// never, as the shell expands them.
bool is_pattern(const std::string& arg);

// The pictures an argument names: where it is a wildcard, the files it
// matches, in Explorer's order, or itself where it matches none; otherwise
// itself.
std::vector<std::string> matching_files(const std::string& arg);

// The folder the program's file is in, with its separator at the end; empty
// when the system does not say.
std::string program_folder();

// A name read as bytes from a file or a pipe, in the program's encoding: on
// Windows UTF-8 as it is, anything else taken as the ANSI code page.
std::string name_from_bytes(const std::string& bytes);
