/*
 * Reads run through a chain of checks that ends in one message, and writes through a staging step
 * shared by the outputs of a set. Commit writes each output's bytes under a hidden name beside its
 * target, then renames them in the order they were added. Both WriteFile forms are a set of one
 * output. The staging counter and the test countdown are shared by every commit in the process.
 */
#include "tools/common/tool_files.h"

#include <unistd.h>

#include <system_error>

#include "engine/platform/sys_files.h"
#include "tools/common/tool_files_testing.h"

namespace toolfiles {

namespace {

int g_failingWrite = -1;  // the staged write that fails as a full disk would; -1: none
uint64_t g_stagedCount = 0;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The staging name of an output: a hidden name beside it that no other run uses.
fs::path StagingPath(const fs::path& target) {
  // The process id separates concurrent runs and the counter separates outputs of one run:
  // "out/a.raw" in process 41 becomes "out/.a.raw.staged-41-1". Staying in the target's folder
  // keeps the later rename on one file system.
  return target.parent_path() / ("." + target.filename().string() + ".staged-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(++g_stagedCount));
}

bool StageWrite(const fs::path& staging, const std::vector<uint8_t>& bytes) {
  // The countdown disarms itself as it fires, so only one write fails and later ones go through.
  if (g_failingWrite == 0) {
    g_failingWrite = -1;
    return false;
  }
  if (g_failingWrite > 0) --g_failingWrite;
  return sysWriteFileAtomic(staging.string(), bytes.data(), bytes.size());
}

}  // namespace

bool ReadFile(const fs::path& path, size_t maxBytes, std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  std::string why;
  if (path.empty()) {
    why = "no file named";
  } else if (!fs::exists(status)) {
    why = "no such file";
  } else if (fs::is_directory(status)) {
    why = "a folder, not a file";
  } else if (!fs::is_regular_file(status)) {
    // When the size cannot be read, the chain falls through to sysReadFile, which gets the same
    // cap.
    why = "not a regular file";
  } else if (const uintmax_t size = fs::file_size(path, ec); !ec && size > maxBytes) {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
  } else if (!sysReadFile(path.string(), *out, maxBytes)) {
    why = "cannot be read";
  }
  if (why.empty()) return true;
  if (error) *error = Quoted(path) + ": " + why;
  return false;
}

bool ReadText(const fs::path& path, size_t maxBytes, std::string* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, maxBytes, &bytes, error)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

void OutputSet::Add(const fs::path& path, std::vector<uint8_t> bytes) {
  outputs_.push_back({path, std::move(bytes)});
}

void OutputSet::Add(const fs::path& path, std::string_view text) {
  outputs_.push_back({path, std::vector<uint8_t>(text.begin(), text.end())});
}

bool OutputSet::Commit(std::string* error) {
  std::vector<fs::path> madeFolders;  // deepest last
  std::vector<fs::path> staged;
  const auto fail = [&](const std::string& message) {
    std::error_code ec;
    for (const fs::path& file : staged) fs::remove(file, ec);
    // Deepest first, because remove only takes a folder that is empty.
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) fs::remove(*it, ec);  // when empty
    if (error) *error = message;
    return false;
  };

  for (const Output& output : outputs_) {
    std::error_code ec;
    if (fs::is_directory(output.path, ec)) return fail("cannot write " + Quoted(output.path) + ": it is a folder");
    const fs::path folder = output.path.parent_path();
    if (!folder.empty() && !fs::exists(folder, ec)) {
      std::vector<fs::path> missing;
      for (fs::path f = folder; !f.empty() && !fs::exists(f, ec); f = f.parent_path()) {
        missing.push_back(f);
        // A root path is its own parent, so without this stop a missing root would loop forever.
        if (f == f.parent_path()) break;
      }
      fs::create_directories(folder, ec);
      // The walk found the deepest folder first, so it is reversed here: with only "a" present,
      // "a/b/c" adds "a/b", then "a/b/c". This comes before the error check so that folders made
      // before a failure are removed too.
      madeFolders.insert(madeFolders.end(), missing.rbegin(), missing.rend());
      if (ec) return fail("cannot write " + Quoted(output.path) + ": its folder cannot be made (" + ec.message() + ")");
    }
    const fs::path staging = StagingPath(output.path);
    if (!StageWrite(staging, output.bytes)) {
      return fail("cannot write " + Quoted(output.path) + "; the previous file is kept");
    }
    staged.push_back(staging);
  }
  // Everything is on disk: renames in one folder need no space.
  for (size_t i = 0; i < outputs_.size(); ++i) {
    if (!sysRenameFile(staged[i].string(), outputs_[i].path.string())) {
      staged.erase(staged.begin(), staged.begin() + static_cast<ptrdiff_t>(i));
      return fail("cannot put " + Quoted(outputs_[i].path) + " in place");
    }
  }
  // An emptied set can be filled and committed again; after a failure the outputs stay in it.
  outputs_.clear();
  return true;
}

bool WriteFile(const fs::path& path, std::vector<uint8_t> bytes, std::string* error) {
  OutputSet set;
  set.Add(path, std::move(bytes));
  return set.Commit(error);
}

bool WriteFile(const fs::path& path, std::string_view text, std::string* error) {
  OutputSet set;
  set.Add(path, text);
  return set.Commit(error);
}

namespace testing {

// With 2, two staged writes succeed and the third fails; -1 turns it off.
void FailStagedWrite(int writesBefore) { g_failingWrite = writesBefore; }

}  // namespace testing

}  // namespace toolfiles
