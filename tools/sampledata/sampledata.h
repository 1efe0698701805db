#pragma once
// The sample-data builder: turns the sources under sample/ into the data tree the game reads.
//
// sample/tree/ mirrors the data tree. Each source file is copied, unless the end of its name
// selects a converter (for example "x.bin.xml" -> "x.bin"); a folder whose name ends in a folder
// converter's suffix is turned into one file. Steps that need the finished tree (lists of its
// files) run last. Every walk is sorted, so the same sources give the same bytes.
//
// The output folder is replaced whole, so the builder refuses a folder that is not its own: the
// root, the current or the home folder or any folder holding them, a folder holding the sample
// sources or inside them, a file, and a non-empty folder without the marker file an earlier build
// left. The new tree is built in a folder beside the output and swapped in by renames (the old
// tree aside, the new one in place, the old one removed): a failed build leaves the old tree whole.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sampledata {

namespace fs = std::filesystem;

struct Converter {
  std::string sourceSuffix;  // the end of the source name, e.g. ".bin.xml"
  std::string targetSuffix;  // what it becomes, e.g. ".bin"
  // Writes `target` (and any companion files next to it) from `source`; false on failure.
  bool (*convert)(const fs::path& source, const fs::path& target);
};

struct FinalStep {
  std::string name;
  bool (*run)(const fs::path& sampleDir, const fs::path& outDir);
};

// The converters and final steps every tool contributes.
const std::vector<Converter>& FileConverters();
const std::vector<Converter>& FolderConverters();
const std::vector<FinalStep>& FinalSteps();

// The file a build leaves in its output folder, which marks the folder as one it may replace.
inline constexpr const char* kMarkerName = ".sampledata";
inline constexpr std::string_view kMarkerText = "This folder is a sample data build; sampledata replaces it whole.\n";

// Why `outDir` may not be built into (see above), or "" when it may.
std::string RefusalReason(const fs::path& sampleDir, const fs::path& outDir);

// Builds the tree from `sampleDir` (holding tree/) into `outDir`; false, with a log line and the
// old tree kept, when the folder is refused or the build fails.
bool Build(const fs::path& sampleDir, const fs::path& outDir);

}  // namespace sampledata
