#pragma once
// The sample-data builder: turns the sources under sample/ into the data tree the game reads.
//
// sample/tree/ mirrors the data tree. Each source file is copied, unless the end of its name
// selects a converter (for example "x.bin.xml" -> "x.bin"); a folder whose name ends in a folder
// converter's suffix is turned into one file. Steps that need the finished tree (lists of its
// files) run last. Every walk is sorted, so the same sources give the same bytes.

#include <filesystem>
#include <string>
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

// Builds the tree from `sampleDir` (holding tree/) into `outDir`, through `outDir`.tmp and a rename.
bool Build(const fs::path& sampleDir, const fs::path& outDir);

}  // namespace sampledata
