/*
 * Gives tests scratch folders, temporary environment changes and a record of log lines, with
 * destructors that put things back. Log capture goes through one process-wide sink: it appends to
 * a shared vector under a mutex, and readers copy that vector under the same mutex. There is one
 * slot for the sink that was installed before, so one capture should live at a time.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "runtime/log.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "kqtest.XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so path_ can be taken from the pattern only
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  fs::remove_all(path_, ec);
}

fs::path TempDir::Write(std::string_view relative, std::string_view content) const {
  const fs::path full = path_ / fs::path(std::string(relative));
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return full;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    // The flag tells a variable that was set but empty from one that was not set.
    hadOld_ = true;
    old_ = old;
  }
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_) {
    ::setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

namespace {

std::mutex g_logMutex;
std::vector<std::string> g_lines;
LogSink g_previous = nullptr;

void CaptureSink(const char* subsystem, const char* line) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_lines.push_back(std::string(subsystem) + ": " + line);
}

}  // namespace

LogCapture::LogCapture() {
  // Lines left by an earlier capture go before the sink starts adding new ones.
  Clear();
  g_previous = kqSetLogSink(&CaptureSink);
}

LogCapture::~LogCapture() { kqSetLogSink(g_previous); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return g_lines;
}

bool LogCapture::Contains(std::string_view text) const {
  // Lines() returns a copy, so the mutex is not held during the search.
  for (const std::string& line : Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_lines.clear();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

fs::path SourceDir() { return KQ_SOURCE_DIR; }
fs::path BinaryDir() { return KQ_BINARY_DIR; }
fs::path FixturePath(std::string_view relative) { return SourceDir() / "tests" / "fixtures" / relative; }
fs::path SampleDir() { return KQ_SAMPLE_DIR; }

}  // namespace testing_support
