#pragma once
// Helpers shared by every test program.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file (making its folders) below the folder and returns its full path.
  fs::path Write(std::string_view relative, std::string_view content) const;

 private:
  fs::path path_;
};

// Sets an environment variable (nullptr unsets it) for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

// Collects the log lines written while it lives ("subsystem: text"); nothing reaches stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view text) const;  // some line holds `text`
  void Clear();
};

// Reads a whole file into a string ("" when it is missing).
std::string ReadFile(const fs::path& path);

// Folders of the project: its sources, the build tree, committed fixtures, the sample data tree.
fs::path SourceDir();
fs::path BinaryDir();
fs::path FixturePath(std::string_view relative);
fs::path SampleDir();

}  // namespace testing_support
