// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// Makes a uniquely named folder when constructed and deletes it with its contents when destroyed;
// copying is deleted because two owners would remove the same folder.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zaq-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable buffer.
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("cannot make a folder in " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
