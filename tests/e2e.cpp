/*
 * Builds a folder for a run, starts the program there as a child process, and compares its output,
 * errors and exit status with what a case expects. check_run makes the files, start_program forks
 * the child with its streams tied to files in a second folder beside the first, and wait_program
 * reads those files back and deletes that second folder, so a started run is waited for exactly
 * once. The string functions and constants supply the expected text in pieces that cases put
 * together. A word ending in .exe in ZAQ_COMMAND turns on the Windows comparisons.
 */
#include "e2e.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

#include "fixture.h"
#include "formats.h"
#include "tempdir.h"

namespace {

const std::string margin(29, ' ');

// Splits at white space with no quoting, so no word can itself hold a space: "wine /b/zaq.exe"
// gives two words. A variable that is set but empty counts as unset. The program must be the last
// word, since start_program works on argv.back().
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
    // The ending is matched in lower case only, and a word that is just ".exe" does not count.
    if (w.size() > 4 && w.compare(w.size() - 4, 4, ".exe") == 0) return true;
  }
  return false;
}

// Every line end must be CR LF; the result has plain LF, for comparing.
std::string from_crlf(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR right before an LF is dropped; a lone CR stays in the result and so shows up in
    // the comparison.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    // Looks back in text, not in plain, because the CR before this LF has already been left out of
    // plain.
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
    }
    plain += text[i];
  }
  return plain;
}

// Takes from this process, and every program it starts, root's power to
// read and search what its permissions forbid; false when it cannot.
bool drop_root_access() {
  if (geteuid() != 0) return true;
  // When root executes a program, the kernel hands back whatever the bounding set still holds, so
  // clearing the process's own sets below would not last past execvp. Dropping from the bounding
  // set needs a privilege of its own, so a root without it gets false here.
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  }
  // Version 3 passes each set as two 32-bit words, hence two data elements; both capabilities have
  // numbers below 32 and lie in data[0]. Pid 0 means the caller itself.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  // The sets are read first and only two bits cleared, so root's other capabilities stay as they
  // were.
  const std::uint32_t mask = ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  data[0].effective &= mask;
  data[0].permitted &= mask;
  data[0].inheritable &= mask;
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

std::string opening() {
  return "--ZAQ--\nStart of program\nparsing config...\n";
}

std::string parsing(const std::string& path, const std::string& results) {
  return "parsing " + path + "...\n\n" + results;
}

std::string closing() {
  return margin + "Thank you for using ZAQ.\n" + margin +
         "Good luck in your next game!\n\n\nPress Enter for exit";
}

std::string dialogue(const std::string& prefix, const std::string& path,
                     const std::string& results) {
  // No line end follows the prefix: the typed name comes from a file and is not echoed, so
  // "parsing" continues the prompt's own line.
  return opening() + "Enter name of bmp-file " + prefix + parsing(path, results) + closing();
}

std::string shown(const std::string& path, const std::string& results, const std::string& table) {
  return parsing(path, results) + table + "\n";
}

std::string gathered(const std::string& count) {
  return "Getting res-s = " + count + " of eat.\n\n";
}

std::string market(const std::string& count, const std::string& ratio, const std::string& balance) {
  return gathered(count) + "ZAQ = " + ratio + "%\nWaste in market = " + balance + " of eat\n\n\n";
}

std::string no_number(const std::string& path) {
  return "zaq: " + path +
         ": no number in any of the 18 cells; it is another screen or picture: open the "
         "statistics screen in the game and save it with the game's own key\n";
}

bool windows_run() {
  return is_windows_program(command());
}

const Screen game{
    {"12345", "678", "9012", "1234567", "4321", "1000"},
    {"100", "10", "200", "0", "50", "25"},
    {"0", "0", "300", "500", "0", "0"},
};

namespace {

// The screenshots made so far, by their screen and size.
Bytes made_once(const Screen& screen, std::int32_t width, std::int32_t height, bool empty) {
  static std::map<std::string, Bytes> made;
  // The same screen gives different pictures with its empty cells kept or filled with 0, so the
  // "e" keeps the two apart. The height goes in with its sign, so 768 and -768 are separate
  // entries.
  std::string key = std::to_string(width) + "x" + std::to_string(height) + (empty ? "e" : "");
  for (const ScreenRow* row : {&screen.gathered, &screen.bought, &screen.sold}) {
    for (const std::string& cell : *row) key += "," + cell;
  }
  const auto found = made.find(key);
  if (found != made.end()) return found->second;
  const Bitmap bmp = empty ? statistics_screen(screen, width, height, legible_font)
                           : screenshot_bitmap(screen, width, height);
  return made.emplace(key, bmp.file()).first->second;
}

}  // namespace

Bytes screenshot_with_empty_cells(const Screen& screen, std::int32_t width, std::int32_t height) {
  return made_once(screen, width, height, true);
}

Bitmap screenshot_bitmap(const Screen& screen, std::int32_t width, std::int32_t height) {
  // Works on a copy, so that the caller's screen, often the shared game, keeps its empty cells.
  Screen filled = screen;
  for (ScreenRow* row : {&filled.gathered, &filled.bought, &filled.sold}) {
    for (std::string& cell : *row) {
      if (cell.empty()) cell = "0";
    }
  }
  return statistics_screen(filled, width, height, legible_font);
}

std::string screenshot_png() {
  return png_file(screenshot_bitmap());
}

Bytes screenshot(const Screen& screen, std::int32_t width, std::int32_t height) {
  return made_once(screen, width, height, false);
}

// With ks 1.5, ki 2 and kg 4, wood and stone count by ks, iron and coal by ki, gold by kg and food
// as it is: 21357 * 1.5 + 5321 * 2 + 678 * 4 + 1234567 = 1279956.5, shown in millions without the
// last half. Bought comes to 640 and sold to 950, so the ratio is 67.368421% and the balance 310.
const std::string game_results = market("1.279956", "67.368421", "310");
const std::string game_table =
    "             wood      gold     stone      food      iron      coal\n"
    "gathered    12345       678      9012   1234567      4321      1000\n"
    "bought        100        10       200         0        50        25\n"
    "sold            0         0       300       500         0         0\n";
const std::string no_market_table =
    "             wood      gold     stone      food      iron      coal\n"
    "gathered    12345       678      9012   1234567      4321      1000\n"
    "bought        100        10       200         0        50        25\n"
    "sold            0         0         0         0         0         0\n";
const std::string food_alone = market("1.234567", "0", "500");

File sample_at(const std::string& path) {
  return made(path, [] { return sample_screenshot().file(); });
}

std::string sample_results() {
  return market("1.913460", "53.219884", "26115");
}

const std::string csv_heading =
    "picture,gathered wood,gathered gold,gathered stone,gathered food,gathered iron,gathered "
    "coal,bought wood,bought gold,bought stone,bought food,bought iron,bought coal,sold wood,sold "
    "gold,sold stone,sold food,sold iron,sold coal,gathered total,ZAQ,market balance,message\n";
// The 18 cells row by row, then the total as a whole number where the results show 1.913460, the
// ratio, the balance and an empty message. The picture's name is left for the caller to put in
// front.
const std::string sample_csv =
    "184500,31200,98750,1204310,64000,22450,1200,0,500,20000,0,3000,0,4500,250,0,15000,0,1913460,"
    "53.219884,26115,\n";

const Screen food_game{{"0", "0", "0", "98750", "0", "0"}, {}, {}};
const std::string food_results = gathered("98750") + "No market game\n";
const std::string food_table =
    "             wood      gold     stone      food      iron      coal\n"
    "gathered        0         0         0     98750         0         0\n"
    "bought          0         0         0         0         0         0\n"
    "sold            0         0         0         0         0         0\n";
// Without a market the ratio and the balance are empty fields, not zeros, hence the three commas
// after the total.
const std::string food_csv = "0,0,0,98750,0,0,0,0,0,0,0,0,0,0,0,0,0,0,98750,,,\n";

std::string sample_table() {
  return "             wood      gold     stone      food      iron      coal\n"
         "gathered   184500     31200     98750   1204310     64000     22450\n"
         "bought       1200         0       500     20000         0      3000\n"
         "sold            0      4500       250         0     15000         0\n";
}

Running start_program(const std::string& folder, const std::string& input,
                      const std::vector<std::string>& args, const Launch& how) {
  std::vector<std::string> argv = command();
  if (!how.program_folder.empty()) {
    // The program is the command's last word, after "wine" for instance.
    const std::filesystem::path copy = std::filesystem::path(folder) / how.program_folder /
                                       std::filesystem::path(argv.back()).filename();
    std::filesystem::create_directories(copy.parent_path());
    // Fails by an exception if the copy already exists. The file's permissions are copied with it,
    // so the copy can be executed.
    std::filesystem::copy_file(argv.back(), copy);
    argv.back() = copy.lexically_normal().string();
  }
  if (how.through_cmd && is_windows_program(argv)) {
    // cmd takes the program by its Windows path, which Wine gives the
    // whole file system as Z:.
    std::string windows_path = "Z:" + argv.back();
    std::replace(windows_path.begin(), windows_path.end(), '/', '\\');
    argv.back() = windows_path;
    // Goes in just before the program, giving "wine cmd /c Z:\..." for instance. This and the copy
    // above rely on the program being the last word, so the arguments are added only afterwards.
    argv.insert(argv.end() - 1, {"cmd", "/c"});
  }
  argv.insert(argv.end(), args.begin(), args.end());
  Running run;
  // Beside the run's folder rather than in it, so the program never meets these files among its
  // own.
  run.io = folder + ".io";
  run.windows = is_windows_program(argv);
  run.measure = how.measure;
  run.merged = how.merged;
  std::filesystem::create_directory(run.io);
  long address_space_mib = how.address_space_mib;
#ifdef ZAQ_SANITIZED
  address_space_mib = 0;  // the sanitizers reserve terabytes of it
#endif
  if (command().size() > 1) address_space_mib = 0;  // a runner, such as Wine, reserves its own
  // The address space limit is handed over only here, in KiB, so it has no effect on a run that is
  // not measured. 64 MiB is passed as 65536.
  if (how.measure)
    argv.insert(argv.begin(),
                {ZAQ_PEAK, run.io + "/peak", std::to_string(address_space_mib * 1024)});
  write_file(run.io + "/in", input);
  const std::string in_path = how.input_file.empty() ? run.io + "/in" : how.input_file;
  const std::string out_path = how.streams.out_to.empty() ? run.io + "/out" : how.streams.out_to;
  run.pid = fork();
  if (run.pid < 0) throw std::runtime_error("cannot fork");
  if (run.pid == 0) {
    std::vector<char*> child_argv;
    for (const std::string& a : argv) child_argv.push_back(const_cast<char*>(a.c_str()));
    child_argv.push_back(nullptr);
    // Opened before chdir, so a relative input_file or out_to counts from the test's own working
    // folder, not from the run's.
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // dup shares one file position between both outputs, so their writes follow each other;
    // opening the file twice would let one overwrite the other.
    const int err =
        how.merged ? dup(out) : open((run.io + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit leaves the child without flushing the buffers or running the exit handlers it
    // inherited from the test. The codes 124 to 127 tell which step of the start failed, and reach
    // the test as the run's status.
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
    if (how.without_root && !drop_root_access()) _exit(125);
    // As a shell starts a program, whatever this one was started with: a
    // job put in the background ignores interrupts, and so would the run.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(sig, SIG_DFL);
    if (how.streams.file_size_limit) {
      // An ignored signal stays ignored across execvp, which is what lets this reach the program.
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, as on a full disk
      const rlimit limit{static_cast<rlim_t>(how.streams.file_size_limit),
                         static_cast<rlim_t>(how.streams.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
    }
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    // Closed after dup2, so that the program starts with the descriptor missing and its writes
    // there fail.
    if (how.streams.close_out) close(1);
    if (how.streams.close_err) close(2);
    execvp(child_argv[0], child_argv.data());
    _exit(127);
  }
  return run;
}

Result wait_program(const Running& run) {
  int wstatus = 0;
  while (waitpid(run.pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // This file is missing when out_to sent the output elsewhere; the result then has empty output.
  const std::string out = run.io + "/out";
  // Death by a signal is reported as a shell does it: signal 9 gives 137. A merged run's errors
  // are already in out, so err is empty.
  Result r{std::filesystem::exists(out) ? read_file(out) : "",
           run.merged ? "" : read_file(run.io + "/err"),
           WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus), 0};
  // Must be read before remove_all below deletes the folder that holds it.
  if (run.measure) r.peak_kib = std::stol(read_file(run.io + "/peak"));
  std::filesystem::remove_all(run.io);
  if (run.windows) {
    r.out = from_crlf(r.out);
    r.err = from_crlf(r.err);
  }
  return r;
}

Result run_program(const std::string& folder, const std::string& input,
                   const std::vector<std::string>& args, const std::string& program_folder,
                   const std::string& input_file, bool measure, bool merged, long address_space_mib,
                   bool through_cmd, bool without_root) {
  Launch how;
  how.program_folder = program_folder;
  how.input_file = input_file;
  how.measure = measure;
  how.merged = merged;
  how.address_space_mib = address_space_mib;
  how.through_cmd = through_cmd;
  how.without_root = without_root;
  return wait_program(start_program(folder, input, args, how));
}

Result run_program(const std::string& folder, const std::vector<std::string>& args,
                   const Launch& how) {
  return wait_program(start_program(folder, "", args, how));
}

namespace {

// "@FULL:shots/p.bmp@" becomes the full path of shots/p.bmp in the run's
// folder, as the program names it: with Wine's drive Z: and backslashes on
// Windows.
std::string with_full_paths(std::string text, const std::string& folder) {
  const std::string mark = "@FULL:";
  // Replaces one mark at a time until none is left. In "@FULL:shots/p.bmp@" the name is the 11
  // characters between position 6 and the closing @ at 17, and all 18 are replaced. Every mark
  // needs its closing @.
  for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
    const std::size_t end = text.find('@', at + mark.size());
    std::string path = folder + "/" + text.substr(at + mark.size(), end - at - mark.size());
    if (windows_run()) {
      std::replace(path.begin(), path.end(), '/', '\\');
      path = "Z:" + path;
    }
    text.replace(at, end + 1 - at, path);
  }
  return text;
}

}  // namespace

void check_run(const RunCase& c) {
  TempDir dir;
  const std::string folder = dir / "run";
  std::filesystem::create_directory(folder);
  if (c.config) write_file(folder + "/config.txt", *c.config);
  for (const File& f : c.files) {
    // A path starting with "../" lands beside the run's folder, still inside dir, and goes away
    // with it.
    const std::filesystem::path path = folder + "/" + f.path;
    std::filesystem::create_directories(path.parent_path());
    if (f.is_folder) {
      std::filesystem::create_directory(path);
    } else if (f.fifo) {
      if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
    } else if (!f.link_to.empty()) {
      std::filesystem::create_symlink(f.link_to, path);
    } else {
      write_file(path.string(), f.make ? f.make() : f.content.str());
      // Lengthens the file after its content is written, so a short header can stand before a long
      // stretch of zeros; 0 leaves the length alone.
      if (f.size) std::filesystem::resize_file(path, f.size);
    }
  }
  // A second pass, because a folder made unwritable in the first would refuse the files listed
  // after it.
  for (const File& f : c.files) {
    if (f.mode) chmod((folder + "/" + f.path).c_str(), *f.mode);
  }
  const Result r = run_program(folder, with_full_paths(c.input, folder), c.args, c.program_folder,
                               c.input_file, c.memory_limit_mib != 0, c.merged, c.address_space_mib,
                               c.through_cmd, c.without_root);
  // The Windows text counts only when given and when the program is a Windows one; otherwise both
  // systems share one expectation. All the checks are EXPECT, so one failing run reports its
  // output, errors and status together.
  EXPECT_EQ(r.out,
            with_full_paths(windows_run() && c.windows_out ? *c.windows_out : c.out, folder));
  EXPECT_EQ(r.err,
            with_full_paths(windows_run() && c.windows_err ? *c.windows_err : c.err, folder));
  EXPECT_EQ(r.status, windows_run() && c.windows_status ? *c.windows_status : c.status);
  if (c.memory_limit_mib) {
    EXPECT_LT(r.peak_kib, c.memory_limit_mib * 1024) << "KiB at the peak";
  }
}

TEST_P(Run, PrintsExactly) {
  check_run(GetParam());
}
