#include "e2e.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "fixture.h"
#include "tempdir.h"

namespace {

const std::string margin(29, ' ');

std::vector<std::string> command() {
  const char* setting = std::getenv("ZAQ_COMMAND");
  std::istringstream words(setting && *setting ? setting : ZAQ_PROGRAM);
  std::vector<std::string> argv;
  for (std::string w; words >> w;) argv.push_back(w);
  return argv;
}

// A Windows program writes its console text with CR LF line ends.
bool is_windows_program(const std::vector<std::string>& argv) {
  for (const std::string& w : argv) {
    if (w.size() > 4 && w.compare(w.size() - 4, 4, ".exe") == 0) return true;
  }
  return false;
}

// Every line end must be CR LF; the result has plain LF, for comparing.
std::string from_crlf(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace

std::string dialogue(const std::string& prefix, const std::string& path,
                     const std::string& results) {
  return "--ZAQ--\nStart of program\nparsing config...\nEnter name of bmp-file " + prefix +
         "parsing " + path + "...\n\n" + results + margin + "Thank you for using ZAQ.\n" + margin +
         "Good luck in your next game!\n\n\nPress Enter for exit";
}

std::string gathered(const std::string& count) {
  return "Getting res-s = " + count + " of eat.\n\n";
}

std::string market(const std::string& count, const std::string& ratio, const std::string& balance) {
  return gathered(count) + "ZAQ = " + ratio + "%\nWaste in market = " + balance + " of eat\n\n\n";
}

bool windows_run() {
  return is_windows_program(command());
}

const Screen game{
    {"12345", "678", "9012", "1234567", "4321", "1000"},
    {"100", "10", "200", "0", "50", "25"},
    {"0", "0", "300", "500", "0", "0"},
};

std::string screenshot(const Screen& screen, std::int32_t width, std::int32_t height) {
  return statistics_screen(screen, width, height, Font{true, 1, 0x43}).file();
}

const std::string game_results = market("1.279956", "67.368421", "310");
const std::string food_alone = market("1.234567", "0", "500");

Result run_program(const std::string& folder, const std::string& input) {
  const std::vector<std::string> argv = command();
  const std::string io = folder + ".io";
  std::filesystem::create_directory(io);
  write_file(io + "/in", input);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int in = open((io + "/in").c_str(), O_RDONLY);
    const int out = open((io + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open((io + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  Result r{read_file(io + "/out"), read_file(io + "/err"),
           WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus)};
  std::filesystem::remove_all(io);
  if (is_windows_program(argv)) {
    r.out = from_crlf(r.out);
    r.err = from_crlf(r.err);
  }
  return r;
}

void check_run(const RunCase& c) {
  TempDir dir;
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  if (c.config) write_file(folder + "/config.txt", *c.config);
  for (const File& f : c.files) {
    const std::filesystem::path path = folder + "/" + f.path;
    std::filesystem::create_directories(path.parent_path());
    if (f.is_folder)
      std::filesystem::create_directory(path);
    else
      write_file(path.string(), f.content);
  }
  const Result r = run_program(folder, c.input);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, windows_run() && c.windows_err ? *c.windows_err : c.err);
  EXPECT_EQ(r.status, c.status);
}

TEST_P(Run, PrintsExactly) {
  check_run(GetParam());
}
