// Files opened by name and read at a position, as the operating system gives
// them. Names are UTF-8 on Windows and bytes elsewhere (utf.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A descriptor for reading every byte untranslated; -1 and errno on failure,
// EISDIR for a folder where the system cannot open one. The open never waits:
// a FIFO without a writer is opened at once, and reads as empty.
int open_descriptor(const std::string& path);
// Reads what the file has ready, up to n bytes: 0 at its end, -1 and errno
// on failure. A pipe or a FIFO gives what has arrived, without waiting for
// more.
long read_some(int fd, unsigned char* buffer, std::size_t n);
// Reads up to n bytes from file position pos: the count read, which is less
// than n only at the end of the file, or -1 and errno on failure.
long read_at(int fd, std::int64_t pos, unsigned char* buffer, std::size_t n);
void close_descriptor(int fd);
// The size of the open file in bytes; -1 when the system does not say.
std::int64_t file_size(int fd);

// What the open file is, and with *size, how many bytes it holds (-1 when
// the system does not say).
enum class FileKind { regular, directory, other };
FileKind file_kind(int fd, std::int64_t* size = nullptr);

// What stands at path, without opening it; none where nothing does, or where
// the system cannot tell.
enum class PathKind { none, file, folder, other };
PathKind path_kind(const std::string& path);

// The names of the regular files directly inside the folder, in the order
// Explorer shows them; folders inside it are left out, and the entries that
// are neither go to *others where it is given (a FIFO, a device, a link that
// leads nowhere or round in a loop). False, with errno, when the folder
// cannot be read.
bool list_files(const std::string& folder, std::vector<std::string>& names,
                std::vector<std::string>* others = nullptr);

#ifdef _WIN32
// The names of the files, not the folders, that a path with * or ? matches,
// as the system finds them. False, with errno, when it cannot look; none
// matching is no failure.
bool find_files(const std::string& pattern, std::vector<std::string>& names);
#endif
