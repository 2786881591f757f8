// The program's side of the operating system: its command line, its own
// folder, and names in the system's encoding. Windows gives them in UTF-16,
// POSIX as bytes.
#include "platform/program.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/names.h"
#include "platform/utf.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

// The C runtime's argv is in the ANSI code page, which cannot hold every
// name; the command line itself is UTF-16.
std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.push_back(narrow(argv[i]));
  LocalFree(argv);
  return args;
}

bool is_pattern(const std::string& arg) {
  return arg.find_first_of("*?") != std::string::npos;
}

// cmd and PowerShell leave wildcards to the program, as Windows console
// programs expand them.
std::vector<std::string> matching_files(const std::string& arg) {
  if (!is_pattern(arg)) return {arg};
  const std::size_t end = arg.find_last_of("\\/:");
  const std::string folder = end == std::string::npos ? "" : arg.substr(0, end + 1);
  std::vector<std::string> names;
  if (!find_files(arg, names) || names.empty()) return {arg};
  std::sort(names.begin(), names.end(), before_in_explorer);
  for (std::string& name : names) name.insert(0, folder);
  return names;
}

std::string program_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
  const std::size_t end = path.find_last_of(L"\\/");
  return end == std::wstring::npos ? std::string() : narrow(path.substr(0, end + 1));
}

// What Notepad saves as "ANSI", and what a batch file in the ANSI code page
// pipes in, is not UTF-8; well-formed UTF-8 is seldom anything else.
std::string name_from_bytes(const std::string& bytes) {
  if (bytes.empty() || is_utf8(bytes)) return bytes;
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring units(static_cast<std::size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, &units[0], n);
  return narrow(units);
}

#else
#include <unistd.h>

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

bool is_pattern(const std::string&) {
  return false;
}

std::vector<std::string> matching_files(const std::string& arg) {
  return {arg};
}

std::string program_folder() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
  const std::size_t end = path.rfind('/');
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string name_from_bytes(const std::string& bytes) {
  return bytes;
}

#endif
