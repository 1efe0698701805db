#pragma once
// How the data tools read their sources and write their outputs.
//
// Reading: a whole regular file of at most a size that fits its format, through sysReadFile. A
// missing file, a folder, a device (/dev/zero) or a file over the cap is refused with a message
// naming it, before anything is read.
//
// Writing: a tool collects the outputs of one run (a font and its pages, an animation and its track
// list) in an OutputSet and commits them together. Each output is first written beside its target
// under a staging name, through sysWriteFileAtomic (a temporary file, flushed, renamed); only when
// every one of them is on disk are they renamed over their targets. A write that fails (a full
// disk, a missing right) removes every staged file and the folders the commit made, and leaves
// every previous output as it was: a tool never leaves a truncated file or half a set behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace toolfiles {

namespace fs = std::filesystem;

// Reads a whole regular file of at most `maxBytes`; false with `error` set ("<path>: ...").
bool ReadFile(const fs::path& path, size_t maxBytes, std::vector<uint8_t>* out, std::string* error);
bool ReadText(const fs::path& path, size_t maxBytes, std::string* out, std::string* error);

class OutputSet {
 public:
  void Add(const fs::path& path, std::vector<uint8_t> bytes);
  void Add(const fs::path& path, std::string_view text);
  // Writes every output (making missing folders) and puts them in place together. False with
  // `error` naming the file that could not be written; then no previous output was replaced.
  bool Commit(std::string* error);

 private:
  struct Output {
    fs::path path;
    std::vector<uint8_t> bytes;
  };
  std::vector<Output> outputs_;
};

// One output alone.
bool WriteFile(const fs::path& path, std::vector<uint8_t> bytes, std::string* error);
bool WriteFile(const fs::path& path, std::string_view text, std::string* error);

}  // namespace toolfiles
