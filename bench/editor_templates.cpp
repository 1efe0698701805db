// The editor registry: reading a template file of 2,000 records (1,000 tree templates with blocked
// and enter points, 1,000 placement records) through LoadFile, as XML text and as binary XML, and
// 1,000 get-or-create lookups of templates by name, as the object catalogue and the objects do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/platform/sys_folders_testing.h"
#include "game/templates/editor_registry.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

// Load and BM_GetOrCreate1000 compare the registry's name count with the sum of these two, so the
// generated names must stay distinct: Oak0 to Oak999 and Smoke0 to Smoke999 give 2,000.
constexpr int kTemplates = 1000;
constexpr int kPlacements = 1000;

std::string TemplateName(int i) { return "Objects\\Trees\\Oak" + std::to_string(i); }

std::string TemplateText() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<editors>\n";
  for (int i = 0; i < kTemplates; ++i) {
    xml += "<editor name=\"" + TemplateName(i) +
           "\" type=\"9\" hotspotx=\"0,5\" hotspoty=\"0,95\" touchx=\"-30\" touchy=\"-96\" touchwidth=\"60\" "
           "touchheight=\"100\" depth=\"" + std::to_string(i % 7) + "\">\n";
    // Two rows of three points, y -10 and 0 by x -10, 0 and 10, make six used records with index
    // 0; the one added after the loops has index 1.
    for (int y = -10; y <= 0; y += 10) {
      for (int x = -10; x <= 10; x += 10) {
        xml += "<used x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" index=\"0\"/>";
      }
    }
    xml += "<used x=\"0\" y=\"0\" index=\"1\"/><enterpoint x=\"-22\" y=\"4\" orientation=\"2\"/>"
           "<enterpoint x=\"22\" y=\"4\" orientation=\"6\"/>\n</editor>\n";
  }
  for (int i = 0; i < kPlacements; ++i) {
    // The position follows from the number: record 999 gets x 999 and y 231, since 999 % 768 is
    // 231. Fractions are written with a decimal comma, as in the tree records.
    xml += "<editor name=\"Objects\\Effects\\Smoke" + std::to_string(i) + "\" type=\"3\" x=\"" +
           std::to_string(i % 1024) + "\" y=\"" + std::to_string(i % 768) +
           "\" size=\"1,5\" flip=\"true\" alpha=\"0,75\" refreshtime=\"2\" treasure=\"3\"/>\n";
  }
  return xml + "</editors>\n";
}

// A program folder holding the file as text (data\templates.xml) and as binary XML
// (data\templates.bin).
struct TemplateFolder {
  TemplateFolder() {
    folder = std::filesystem::temp_directory_path() / ("kqbench_templates_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "data");
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before ConvertFile reads it.
    std::ofstream(folder / "data" / "templates.xml", std::ios::binary) << TemplateText();
    if (!xml2bin::ConvertFile(folder / "data" / "templates.xml", folder / "data" / "templates.bin")) std::abort();
    sysSetProgramFolder(folder.string());
  }
  ~TemplateFolder() {
    sysSetProgramFolder("");
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TemplateFolder& Folder() {
  // Built on the first call and shared by the benchmarks that follow, so the files are written and
  // converted once per process; removed at exit.
  static TemplateFolder folder;
  return folder;
}

void Load(benchmark::State& state, const char* path) {
  // Called for its effect, ahead of the loop, so that making the files is not timed.
  Folder();
  for (auto _ : state) {
    state.PauseTiming();
    auto registry = std::make_unique<Game::EditorRegistry>();
    state.ResumeTiming();
    registry->LoadFile(path);
    benchmark::DoNotOptimize(registry->nameMap.Count());
    state.PauseTiming();
    if (registry->nameMap.Count() != kTemplates + kPlacements) state.SkipWithError("records missing");
    // Destroyed while the clock is stopped; left to the end of the scope, freeing 2,000 records
    // would count as loading.
    registry.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = kTemplates + kPlacements;
}

void BM_LoadTemplateFileText(benchmark::State& state) { Load(state, "data\\templates.xml"); }
BENCHMARK(BM_LoadTemplateFileText)->Unit(benchmark::kMillisecond);

void BM_LoadTemplateFileBinary(benchmark::State& state) { Load(state, "data\\templates.bin"); }
BENCHMARK(BM_LoadTemplateFileBinary)->Unit(benchmark::kMillisecond);

// 1,000 lookups per iteration, every name held by a template of the class asked.
void BM_GetOrCreate1000(benchmark::State& state) {
  Folder();
  Game::EditorRegistry registry;
  registry.LoadFile("data\\templates.bin");
  std::vector<String> names;
  // 7919 shares no factor with 1,000, so each template is asked for exactly once, in scattered
  // order: 0, 919, 838, 757 and so on. The strings are made here to keep their construction out of
  // the timing.
  for (int i = 0; i < 1000; ++i) names.push_back(String(TemplateName((i * 7919) % kTemplates)));
  for (auto _ : state) {
    for (const String& name : names) benchmark::DoNotOptimize(registry.GetOrCreate<Game::TreeEditor>(name));
  }
  // GetOrCreate adds a record for a name it lacks, so an unchanged count shows that the loop timed
  // finds only.
  if (registry.nameMap.Count() != kTemplates + kPlacements) state.SkipWithError("a lookup made a record");
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GetOrCreate1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
