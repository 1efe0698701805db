// People on level -3 of the sample campaign, the real game on the recording device: a 17 ms step of
// the level with 60 people walking long routes outside, each raising its run dust through the
// particle kit (the dust objects step with the level), and the draw of that level with 60 gain
// marks rising over it. A level step lasts 17 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/actors/human.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/level_services.h"
#include "game/app/screen_id.h"
#include "game/effects/float_text.h"
#include "game/templates/object_editor.h"
#include "presentation/quad_batcher.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kPeople = 60;
constexpr float kStep = 0.017f;

// The game on level -3 with kPeople people outside, each walking to one of two far targets and,
// when it arrives, to the other.
struct PeopleLevel {
  PeopleLevel() {
    NewRun();
    Game::GameInit();
    Game::Game& game = *Game::gGame;
    game.heldScreen = nullptr;
    loaded = game.ChangeScreen(Game::ScreenId::LevelScreenBase - 3) && game.levelScreen;
    game.heldScreen = game.currentScreen;
    if (!loaded) return;
    level = game.levelScreen;
    place.enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    for (const float x : {60.0f, 960.0f}) {
      Handle<Game::MapObject> target = Create<Game::MapObject>();
      target->objectTemplate = &place;
      target->x = x;
      target->y = 380.0f;
      level->AddObject(target);
      ends.push_back(target);
    }
    Game::LevelWalkSpeed = 200.0f;  // the run dust
    for (int32_t i = 0; i < kPeople; ++i) {
      Handle<Game::Human> human = Create<Game::Human>();
      human->x = 100.0f + static_cast<float>(i % 12) * 70.0f;
      human->y = 200.0f + static_cast<float>(i / 12) * 60.0f;
      human->outside = 1;
      level->AddObject(human);
      people.push_back(human);
    }
  }
  ~PeopleLevel() {
    people.clear();
    ends.clear();
    level = nullptr;
    Game::GameDone();
  }
  // Sends every person without a task to the end it is further from.
  void KeepWalking() {
    for (size_t i = 0; i < people.size(); ++i) {
      Game::Human& human = *people[i];
      if (!human.runningTasks.IsEmpty()) continue;
      const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(human.selfIndex);
      Handle<Game::Task> job = Game::MakeStepTask(owner);
      job->steps.Append(Game::MakeTargetTask(owner, ends[human.x < 500.0f ? 1 : 0]));
      human.QueueTask(job);
    }
  }

  bool loaded = false;
  Game::ObjectEditor place;
  Handle<Game::GameScreen> level;
  std::vector<Handle<Game::MapObject>> ends;
  std::vector<Handle<Game::Human>> people;
};

void BM_LevelStepWithPeopleWalking(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  PeopleLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 120; ++i) {  // under way, the dust risen
    world.KeepWalking();
    world.level->Update(kStep);
  }
  for (auto _ : state) {
    world.KeepWalking();
    world.level->Update(kStep);
  }
  int32_t raising = 0;
  for (const Handle<Game::Human>& human : world.people) raising += human->runParticles->running ? 1 : 0;
  state.counters["raising dust"] = raising;
}
BENCHMARK(BM_LevelStepWithPeopleWalking)->Unit(benchmark::kMicrosecond);

void BM_LevelDrawWithPeopleAndMarks(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  PeopleLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 60; ++i) {
    world.KeepWalking();
    world.level->Update(kStep);
  }
  for (const Handle<Game::Human>& human : world.people) {
    Game::FloatText::CreateWithIcon(u"+5", Game::kWoodIconBig, Game::kFloatTextGreen)->ShowAt({human->x, human->y});
  }
  world.level->Update(kStep);
  QuadBatcher& batcher = *g_quadBatcher;
  for (auto _ : state) {
    batcher.BeginFrame();
    world.level->Draw(batcher);
    batcher.EndFrame();
  }
}
BENCHMARK(BM_LevelDrawWithPeopleAndMarks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
