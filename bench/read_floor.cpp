// The floor a season of BMPs is measured against: a program that only reads
// what reading a folder of the game's screenshots must, each file opened,
// its header read, each statistics row's eleven lines read in one read, and
// closed, with nothing looked at.
//   read_floor <folder> [lines]: with "lines", each of the 33 lines in a
//   read of its own, as the reader did before.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: read_floor <folder> [lines]\n");
    return 2;
  }
  const bool by_line = argc > 2 && std::strcmp(argv[2], "lines") == 0;
  DIR* dir = opendir(argv[1]);
  if (!dir) return 1;
  const long stride = 1024, offset = 1078, first_column = 532;
  static unsigned char bytes[32 * 1024];
  long read = 0;
  while (const dirent* e = readdir(dir)) {
    if (e->d_type != DT_REG) continue;
    const int fd = open((std::string(argv[1]) + "/" + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    read += pread(fd, bytes, 54, 0);
    for (const long row : {670, 514, 488}) {  // the statistics rows' first lines
      const long at = offset + row * stride + first_column;
      if (by_line) {
        for (long line = 0; line < 11; ++line) read += pread(fd, bytes, 512, at + line * stride);
      } else {
        read += pread(fd, bytes, 10 * stride + 512, at);
      }
    }
    close(fd);
  }
  closedir(dir);
  return read > 0 ? 0 : 1;
}
