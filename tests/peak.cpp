// Runs a program and writes the largest resident size it reached, in KiB,
// to a file: peak <file> <address space in KiB, 0 for none> <program>
// [<argument>...]. Exits with the program's status, or 128 and the signal
// that ended it. The test that starts it holds large pictures; a program
// forked from it would count them as its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: peak <file> <address space in KiB> <program> [<argument>...]\n");
    return 2;
  }
  const long space_kib = std::atol(argv[2]);
  const pid_t pid = fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    // Allocations beyond it fail, as they do on a machine without the memory.
    const rlimit space{static_cast<rlim_t>(space_kib) * 1024,
                       static_cast<rlim_t>(space_kib) * 1024};
    if (space_kib > 0 && setrlimit(RLIMIT_AS, &space) != 0) _exit(126);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 126;
  std::fprintf(out, "%ld\n", usage.ru_maxrss);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
