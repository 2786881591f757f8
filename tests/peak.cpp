// Runs a program and writes the largest resident size it reached, in KiB,
// to a file: peak <file> <program> [<argument>...]. Exits with the program's
// status, or 128 and the signal that ended it. The test that starts it holds
// large pictures; a program forked from it would count them as its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak <file> <program> [<argument>...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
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
