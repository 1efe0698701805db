#pragma once
// dirlist: writes the data tree's table of contents, "data\directories.xml", which the game reads
// with DirectoryInfo: every folder as <directory name="...">, every file as <file name="..."/>,
// nested as on disk and sorted by name.

#include <filesystem>
#include <string>

namespace dirlist {

// The listing of everything under `root` (except `skip`, the list itself), as XML text.
std::string ListXml(const std::filesystem::path& root, const std::filesystem::path& skip = {});

// Writes the listing of `root` to `target`; false (with a log line) on failure.
bool WriteList(const std::filesystem::path& root, const std::filesystem::path& target);

// The sample-data step: the listing of the built tree as its "data/directories.xml".
bool BuildStep(const std::filesystem::path& sampleDir, const std::filesystem::path& outDir);

}  // namespace dirlist
