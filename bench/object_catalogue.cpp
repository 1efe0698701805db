// The object catalogue applied at start-up to a registry that the template files filled with 1,000
// templates, with eight particle-effect files listed (the sample's).
//
// - BM_ObjectCatalogue/0: none of the 1,000 holds a catalogue key, so every row adds a template.
// - BM_ObjectCatalogue/1: the registry holds every catalogue key with its row's class (as the game's
//   template files do) plus other templates up to 1,000, so every row finds its template.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_catalogue.h"

namespace {

constexpr int kTemplates = 1000;
constexpr const char* kEffectFiles[] = {"bonus_available.pyro", "build_dust.pyro",    "build_dust_small.pyro",
                                        "collect_resource.pyro", "goal_completed.pyro", "level_completed.pyro",
                                        "worker_normal_walk.pyro", "worker_run.pyro"};

std::unique_ptr<Game::EditorRegistry> FilledRegistry(bool holdsCatalogueKeys) {
  auto registry = std::make_unique<Game::EditorRegistry>();
  int held = 0;
  if (holdsCatalogueKeys) {
    for (const Game::CatalogueRow& row : Game::ObjectCatalogueRows()) {
      if (row.perEffectFile) continue;
      row.getOrCreate(*registry, String(row.name));
      ++held;
    }
  }
  for (int i = held; i < kTemplates; ++i) {
    registry->GetOrCreate<Game::TreeEditor>(String("Objects\\Level\\Tree" + std::to_string(i)));
  }
  return registry;
}

void BM_ObjectCatalogue(benchmark::State& state) {
  const bool held = state.range(0) != 0;
  Array<String> effects;
  for (const char* file : kEffectFiles) effects.Append(String(file));
  const int32_t expected = kTemplates + (held ? 0 : 612) + 8;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Game::EditorRegistry> registry = FilledRegistry(held);
    state.ResumeTiming();
    Game::ApplyObjectCatalogue(*registry, effects);
    benchmark::DoNotOptimize(registry->nameMap.Count());
    state.PauseTiming();
    if (registry->nameMap.Count() != expected || registry->RetiredCount() != 0) state.SkipWithError("wrong templates");
    registry.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (Game::kCatalogueRowCount - 1 + 8));
}
BENCHMARK(BM_ObjectCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
