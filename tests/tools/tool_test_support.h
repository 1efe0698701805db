#pragma once
// Helpers of the data tools' tests.

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/test_support.h"

namespace tool_test {

// Everything below `folder`: each file with its text, each folder as "/".
inline std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    entries[std::filesystem::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? testing_support::ReadFile(entry.path()) : "/";
  }
  return entries;
}

}  // namespace tool_test
