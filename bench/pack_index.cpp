// Resource packs against libzip, in one program: opening (indexing) a stored pack, looking 500
// names up, and looking 500 names up and reading their whole entries, in packs of 500, 5,000 and
// 50,000 entries. The engine reads through its file manager as the game does (names in the game's
// spelling, '\' and mixed case); libzip looks up the names as stored. The table at the end gives
// each case's time for the engine and for libzip and their ratio (below 1.0 the engine is faster),
// and the time per entry, which should stay flat as the pack grows.
//
// For figures to compare, run with repetitions interleaved:
//   bench_pack_index --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include KQ_LIBZIP_HEADER

#include "bench/bench_main.h"
#include "engine/app/settings_testing.h"
#include "engine/files/file_manager.h"
#include "engine/files/pack.h"
#include "engine/platform/sys_folders_testing.h"
#include "tests/engine/files/zip_writer.h"

namespace {

constexpr int kPackSizes[] = {500, 5000, 50000};
constexpr int kLookups = 500;

std::string EntryName(int i) {
  return "Data/Images/Set" + std::to_string(i % 50) + "/Picture_" + std::to_string(i) + ".png";
}

std::string PackName(int entries) { return "pack" + std::to_string(entries) + ".zip"; }

// The program folder, holding one pack of each size with entries of 64 to 1,087 bytes.
class PackFolder {
 public:
  PackFolder() : folder_(std::filesystem::temp_directory_path() / ("kqbench_pack_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    for (int entries : kPackSizes) {
      std::vector<testing_support::ZipMember> members;
      for (int i = 0; i < entries; ++i) {
        members.push_back({EntryName(i), std::string(64 + (i * 37) % 1024, static_cast<char>('a' + i % 26))});
      }
      if (!testing_support::WriteZip(Path(entries), members)) std::fprintf(stderr, "cannot write %s\n", Path(entries).c_str());
    }
    sysSetProgramFolder(folder_.string());
    appResetSettings();
  }
  ~PackFolder() {
    appResetSettings();
    sysSetProgramFolder("");
    std::filesystem::remove_all(folder_);
  }
  std::string Path(int entries) const { return (folder_ / PackName(entries)).string(); }

 private:
  std::filesystem::path folder_;
};

PackFolder& Folder() {
  static PackFolder folder;
  return folder;
}

// The names looked up: 500 entries spread over the pack, as stored and in the game's spelling.
std::vector<std::string> LookupNames(int entries, bool gameSpelling) {
  std::vector<std::string> names;
  for (int i = 0; i < kLookups; ++i) {
    std::string name = EntryName(static_cast<int>((i * 7919LL) % entries));
    if (gameSpelling) {
      for (char& c : name) c = c == '/' ? '\\' : c;
    }
    names.push_back(name);
  }
  return names;
}

void PerEntry(benchmark::State& state, int64_t perIteration) {
  state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * perIteration),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

zip_t* OpenZip(int entries) {
  int error = 0;
  return zip_open(Folder().Path(entries).c_str(), ZIP_RDONLY, &error);
}

// ---- opening

void OpenEngine(benchmark::State& state, int entries) {
  const std::string path = Folder().Path(entries);
  for (auto _ : state) {
    cZipReader reader;
    reader.Open(path, 0, 0, PackName(entries));
    if (reader.EntryCount() != static_cast<size_t>(entries)) state.SkipWithError("the pack did not index");
  }
  PerEntry(state, entries);
}

void OpenLibzip(benchmark::State& state, int entries) {
  Folder();
  for (auto _ : state) {
    zip_t* zip = OpenZip(entries);
    if (!zip || zip_get_num_entries(zip, 0) != entries) state.SkipWithError("libzip did not open the pack");
    if (zip) zip_discard(zip);
  }
  PerEntry(state, entries);
}

// ---- lookups

void LookupEngine(benchmark::State& state, int entries) {
  cZipReader reader;
  reader.Open(Folder().Path(entries), 0, 0, PackName(entries));
  const std::vector<std::string> names = LookupNames(entries, true);
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(reader.Find(name));
  }
  PerEntry(state, kLookups);
}

void LookupLibzip(benchmark::State& state, int entries) {
  zip_t* zip = OpenZip(entries);
  const std::vector<std::string> names = LookupNames(entries, false);
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(zip_name_locate(zip, name.c_str(), 0));
  }
  zip_discard(zip);
  PerEntry(state, kLookups);
}

// ---- lookups and whole reads

void ReadEngine(benchmark::State& state, int entries) {
  Folder();
  cFileManager* files = cFileManager::Instance();
  files->OpenPack(PackName(entries), 0, 0);
  if (files->PackEntryCount() != static_cast<size_t>(entries)) state.SkipWithError("the pack did not index");
  const std::vector<std::string> names = LookupNames(entries, true);
  std::vector<uint8_t> bytes;
  size_t total = 0;
  for (auto _ : state) {
    for (const std::string& name : names) total += fileLoad(name, bytes);
  }
  if (total == 0) state.SkipWithError("nothing was read");
  PerEntry(state, kLookups);
}

void ReadLibzip(benchmark::State& state, int entries) {
  zip_t* zip = OpenZip(entries);
  const std::vector<std::string> names = LookupNames(entries, false);
  std::vector<uint8_t> bytes;
  size_t total = 0;
  for (auto _ : state) {
    for (const std::string& name : names) {
      const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
      zip_stat_t stat;
      if (index < 0 || zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0) continue;
      bytes.resize(stat.size);
      zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
      if (!file) continue;
      const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
      zip_fclose(file);
      total += got > 0 ? static_cast<size_t>(got) : 0;
    }
  }
  zip_discard(zip);
  if (total == 0) state.SkipWithError("nothing was read");
  PerEntry(state, kLookups);
}

// Prints, after the usual table, each case's engine and libzip times (the median when repeated)
// and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) {
        failed_ = true;
        continue;
      }
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      Time& time = times_[run.run_name.str()];
      const auto perEntry = run.counters.find("per_entry");
      if (median || !time.median) time = {run.GetAdjustedRealTime(), perEntry != run.counters.end() ? perEntry->second.value : 0.0, median};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-8s %8s %14s %14s %7s %18s %18s\n", "case", "entries", "engine (us)", "libzip (us)", "ratio",
                "engine/entry (ns)", "libzip/entry (ns)");
    for (const char* what : {"open", "lookup", "read"}) {
      for (int entries : kPackSizes) {
        const auto engine = times_.find(std::string(what) + "/engine/" + std::to_string(entries));
        const auto libzip = times_.find(std::string(what) + "/libzip/" + std::to_string(entries));
        if (engine == times_.end() || libzip == times_.end()) continue;
        std::printf("%-8s %8d %14.1f %14.1f %7.2f %18.1f %18.1f\n", what, entries, engine->second.time / 1e3,
                    libzip->second.time / 1e3, engine->second.time / libzip->second.time, engine->second.perEntry * 1e9,
                    libzip->second.perEntry * 1e9);
      }
    }
    std::fflush(stdout);
  }

  bool Failed() const { return failed_; }

 private:
  struct Time {
    double time = 0;      // per iteration, in the benchmarks' unit (ns)
    double perEntry = 0;  // seconds
    bool median = false;
  };
  std::map<std::string, Time> times_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  for (int entries : kPackSizes) {
    const std::string n = std::to_string(entries);
    benchmark::RegisterBenchmark(("open/engine/" + n).c_str(), OpenEngine, entries);
    benchmark::RegisterBenchmark(("open/libzip/" + n).c_str(), OpenLibzip, entries);
    benchmark::RegisterBenchmark(("lookup/engine/" + n).c_str(), LookupEngine, entries);
    benchmark::RegisterBenchmark(("lookup/libzip/" + n).c_str(), LookupLibzip, entries);
    benchmark::RegisterBenchmark(("read/engine/" + n).c_str(), ReadEngine, entries);
    benchmark::RegisterBenchmark(("read/libzip/" + n).c_str(), ReadLibzip, entries);
  }
  RatioReporter reporter;
  const int status = bench_main::Run(argc, argv, &reporter);
  return status != 0 || reporter.Failed() ? 1 : 0;  // a smoke run fails on any benchmark's error
}
