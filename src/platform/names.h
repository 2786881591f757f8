// File names as Explorer orders them, and paths made of a folder and a name.
#pragma once

#include <string>

// Whether a comes before b as Explorer lists them: runs of digits compared by
// their value, so that "game2" comes before "game10", and letters of either
// case alike. Names that differ only in case or leading zeros keep an order.
bool before_in_explorer(const std::string& a, const std::string& b);

// A letter of ASCII in lower case; any other byte as it is.
char ascii_lower(char c);

// Whether the name ends in "." and `extension` (given in lower case), its
// letters in either case.
bool has_extension(const std::string& name, const std::string& extension);

// The path of `name` in `folder`, with the system's separator between them
// unless the folder ends in one.
std::string path_in(const std::string& folder, const std::string& name);

// Whether a path names its file without the working folder: from the root
// ("/..."), and on Windows from a drive ("C:\...", "C:/...") or a server
// ("\\server\...") as well.
bool is_full_path(const std::string& path);

// A name as a Unix shell reads one word, as a Linux terminal pastes a file
// dropped on it: parts in single quotes taken as they stand ('game 7.bmp',
// 'it'\''s.bmp'), and elsewhere than Windows, where a backslash separates
// folders, a backslash taking the character after it as it is
// (no\ market.bmp). False where the text is no such single word.
bool shell_word(const std::string& text, std::string& word);
