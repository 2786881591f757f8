// Times whole runs of programs, alternating them run by run so that a change
// in the machine's speed falls on all of them alike; a benchmark that runs
// one program's runs after another's measures the drift as well. Prints the
// median of each and its ratio to the first program's.
//   runs <count> <folder> <program>... : each runs in the folder, standard
//   input, output and error /dev/null; a program given as "path arguments"
//   gets its arguments, split at spaces.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: runs <count> <folder> <program>...\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  if (count < 1 || chdir(argv[2]) != 0) {
    std::fprintf(stderr, "runs: needs a count above 0 and a folder\n");
    return 2;
  }
  const int programs = argc - 3;
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);

  // Each program's words: its path, and its arguments after spaces.
  std::vector<std::vector<std::string>> words(static_cast<std::size_t>(programs));
  for (int p = 0; p < programs; ++p) {
    const std::string command = argv[3 + p];
    for (std::size_t at = 0; at <= command.size();) {
      const std::size_t space = std::min(command.find(' ', at), command.size());
      if (space > at) words[static_cast<std::size_t>(p)].push_back(command.substr(at, space - at));
      at = space + 1;
    }
  }
  std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
  const long warmup = count / 10;
  for (long run = 0; run < warmup + count; ++run) {
    for (int p = 0; p < programs; ++p) {
      std::vector<std::string>& w = words[static_cast<std::size_t>(p)];
      std::vector<char*> args;
      for (std::string& word : w) args.push_back(&word[0]);
      args.push_back(nullptr);
      const auto start = std::chrono::steady_clock::now();
      pid_t pid;
      if (posix_spawn(&pid, args[0], &io, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "runs: cannot start %s\n", args[0]);
        return 1;
      }
      int status;
      waitpid(pid, &status, 0);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (run >= warmup) times[static_cast<std::size_t>(p)].push_back(took.count());
    }
  }
  double first = 0;
  for (int p = 0; p < programs; ++p) {
    std::vector<double>& t = times[static_cast<std::size_t>(p)];
    std::nth_element(t.begin(), t.begin() + static_cast<long>(t.size() / 2), t.end());
    const double median = t[t.size() / 2];
    if (p == 0) first = median;
    std::printf("%.3f %.3f %s\n", median, median / first, argv[3 + p]);
  }
  return 0;
}
