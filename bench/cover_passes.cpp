// The level's three cover passes on level -3 of the sample campaign, the real game on the
// recording device: 40 building lots and 500 other objects (road pits, puddles and quest flowers
// to weigh, and trees, road snow and stones, the lake and the swamps druid that may cover them),
// scattered over the level; one run of the lot, pit and flower passes. They run at load and when a
// covering object goes or changes, not every step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/human.h"
#include "game/buildings/build_place.h"
#include "game/level/level.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/road_obstacle.h"
#include "game/characters/swamps_druid.h"
#include "game/objects/tree.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kLots = 40;
constexpr int32_t kOthers = 500;

// The kinds' templates and the lots' records: they outlive the game, which ends after the level's
// members are gone.
struct Kinds {
  Game::RoadPitEditor pit;
  Game::RoadPuddleEditor puddle;
  Game::QuestFlowersEditor flowers;
  Game::TreeEditor tree;
  Game::RoadSnowEditor snow;
  Game::RoadStoneEditor stone;
  Game::WallHoleLakeEditor lake;
  Game::SwampsDruidEditor druid;
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};
Kinds& TheKinds() {
  static Kinds kinds;
  return kinds;
}

struct CoveredLevel : WalkingLevel<Game::Human> {
  CoveredLevel() : WalkingLevel(380.0f) {
    if (!loaded) return;
    Kinds& k = TheKinds();
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    for (int32_t i = 0; i < kLots; ++i) {
      auto record = std::make_unique<Game::GameObjectEditor>();
      record->X = 40 + (i % 8) * 120;
      record->Y = 60 + (i / 8) * 140;
      Handle<Game::BuildPlace> lot = Create<Game::BuildPlace>(lotTemplate, record.get());
      level->AddObject(lot);
      k.records.push_back(std::move(record));
      objects.push_back(lot);
    }
    for (int32_t i = 0; i < kOthers; ++i) {
      Handle<Game::MapObject> made;
      Game::ObjectEditor* kind = nullptr;
      switch (i % 8) {
        case 0: made = Create<Game::RoadObstacle>(), kind = &k.pit; break;
        case 1: made = Create<Game::RoadObstacle>(), kind = &k.puddle; break;
        case 2: made = Create<Game::QuestFlowers>(), kind = &k.flowers; break;
        case 3: {
          k.tree.variant = 1;  // the oak
          Handle<Game::Tree> tree = Create<Game::Tree>(level, &k.tree, nullptr);
          tree->growing = static_cast<uint8_t>(i % 16 == 3);
          made = tree;
          kind = &k.tree;
          break;
        }
        case 4: made = Create<Game::MapObject>(), kind = &k.snow; break;
        case 5: made = Create<Game::MapObject>(), kind = &k.stone; break;
        case 6: made = Create<Game::MapObject>(), kind = &k.lake; break;
        default: made = Create<Game::SwampsDruid>(), kind = &k.druid; break;
      }
      made->objectTemplate = kind;
      made->x = static_cast<float>((i * 37) % 1000);
      made->y = static_cast<float>((i * 53) % 740);
      made->width = 40.0f;
      made->height = 30.0f;
      level->AddObject(made);
      objects.push_back(made);
    }
  }
  ~CoveredLevel() { objects.clear(); }

  std::vector<Handle<Game::GameObject>> objects;
};

void BM_CoverPasses(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  CoveredLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  auto* level = dynamic_cast<Game::Level*>(world.level.Get());
  if (!level) return state.SkipWithError("level -3 is no level screen");
  for (auto _ : state) {
    level->UpdateBuildPlaces();
    level->UpdateRoadPits();
    level->UpdateQuestFlowers();
  }
  state.counters["objects"] = static_cast<double>(level->objects.Count());
}
BENCHMARK(BM_CoverPasses)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
