// Resource packs with thousands of entries: opening (indexing) a 5,000-entry pack, and looking up
// and reading 500 entries by name through the file manager, against minizip's own lookup by name.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/app/settings.h"
#include "engine/files/file_manager.h"
#include "engine/files/pack.h"
#include "engine/platform/sys_folders.h"
#include "tests/engine/files/zip_writer.h"

namespace {

constexpr int kEntries = 5000;
constexpr int kLookups = 500;

std::string EntryName(int i) { return "Data/Images/Set" + std::to_string(i % 50) + "/Picture_" + std::to_string(i) + ".png"; }

// A program folder holding data.zip with kEntries stored entries of 64 to 4,159 bytes.
struct PackFolder {
  PackFolder() {
    folder = std::filesystem::temp_directory_path() / ("kqbench_pack_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<testing_support::ZipMember> members;
    for (int i = 0; i < kEntries; ++i) {
      members.push_back({EntryName(i), std::string(64 + (i * 37) % 4096, static_cast<char>('a' + i % 26))});
    }
    testing_support::WriteZip((folder / "data.zip").string(), members);
    sysSetProgramFolder(folder.string());
    appResetSettings();
  }
  ~PackFolder() {
    appResetSettings();
    sysSetProgramFolder("");
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

PackFolder& Folder() {
  static PackFolder folder;
  return folder;
}

std::vector<std::string> LookupNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kLookups; ++i) {
    std::string name = EntryName((i * 7919) % kEntries);
    for (char& c : name) c = c == '/' ? '\\' : c;  // the game's spelling
    names.push_back(name);
  }
  return names;
}

void BM_OpenPack5000(benchmark::State& state) {
  const std::string pack = (Folder().folder / "data.zip").string();
  for (auto _ : state) {
    PackIndex index;
    FILE* f = std::fopen(pack.c_str(), "rb");
    packBuildIndex(f, 0, 0, "data.zip", index);
    std::fclose(f);
    benchmark::DoNotOptimize(index.size());
  }
}
BENCHMARK(BM_OpenPack5000)->Unit(benchmark::kMillisecond);

// 500 lookups and reads through the file manager, as the game reads its data.
void BM_LookupAndRead500(benchmark::State& state) {
  Folder();
  cFileManager* files = cFileManager::Instance();
  if (!files->PacksOn()) files->OpenPack("data.zip", 0, 0);
  const std::vector<std::string> names = LookupNames();
  std::vector<uint8_t> bytes;
  size_t total = 0;
  for (auto _ : state) {
    for (const std::string& name : names) total += fileLoad(name, bytes);
  }
  benchmark::DoNotOptimize(total);
  state.counters["per_entry"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kLookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LookupAndRead500)->Unit(benchmark::kMillisecond);

// The index alone: 500 lookups by name.
void BM_IndexLookup500(benchmark::State& state) {
  cZipReader reader;
  reader.Open((Folder().folder / "data.zip").string(), 0, 0, "data.zip");
  const std::vector<std::string> names = LookupNames();
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(reader.Find(name));
  }
}
BENCHMARK(BM_IndexLookup500)->Unit(benchmark::kMicrosecond);

// minizip's own lookup by name (a scan of the central directory) for comparison.
void BM_MinizipLocate500(benchmark::State& state) {
  unzFile zip = unzOpen64((Folder().folder / "data.zip").string().c_str());
  std::vector<std::string> names;
  for (int i = 0; i < kLookups; ++i) names.push_back(EntryName((i * 7919) % kEntries));
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(unzLocateFile(zip, name.c_str(), 2));
  }
  unzClose(zip);
}
BENCHMARK(BM_MinizipLocate500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
