#pragma once
// A level for the benchmarks of people on the move: the real game started on level -3 of the
// sample campaign (sample_game.h), two far ends on one line across it, and walkers of class T
// (Game::Human, Game::Worker) outside, each sent to the end it is further from whenever it has
// nothing to do, so that they walk long routes for as long as the benchmark runs.
//
//   WalkingLevel<Game::Worker> world(600.0f);
//   if (!world.loaded) return state.SkipWithError("level -3 did not load");
//   world.AddWalkers(60, 350.0f, 50.0f);
//   for (auto _ : state) world.Run(1);

#include <cstdint>
#include <vector>

#include "bench/sample_game.h"
#include "game/actors/active_object.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/templates/object_editor.h"

namespace bench_walking {

inline constexpr float kStep = 0.017f;

template <class T>
struct WalkingLevel {
  // The game on level -3 with the two ends at x 60 and 960 on the line y = endsY.
  explicit WalkingLevel(float endsY) {
    sample_game::NewRun();
    Game::GameInit();
    Game::Game& game = *Game::gGame;
    game.heldScreen = nullptr;
    loaded = game.ChangeScreen(Game::ScreenId::LevelScreenBase - 3) && game.levelScreen;
    game.heldScreen = game.currentScreen;
    if (!loaded) return;
    level = game.levelScreen;
    place.enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    for (const float x : {60.0f, 960.0f}) {
      Handle<Game::MapObject> end = Create<Game::MapObject>();
      end->objectTemplate = &place;
      end->x = x;
      end->y = endsY;
      level->AddObject(end);
      ends.push_back(end);
    }
  }
  ~WalkingLevel() {
    walkers.clear();
    ends.clear();
    level = nullptr;
    Game::GameDone();
  }
  WalkingLevel(const WalkingLevel&) = delete;
  WalkingLevel& operator=(const WalkingLevel&) = delete;

  // `count` walkers outside, twelve a row 70 pixels apart from (100, top), the rows rowStep apart.
  void AddWalkers(int32_t count, float top, float rowStep) {
    for (int32_t i = 0; i < count; ++i) {
      Handle<T> walker = Create<T>();
      walker->x = 100.0f + static_cast<float>(i % 12) * 70.0f;
      walker->y = top + static_cast<float>(i / 12) * rowStep;
      walker->outside = 1;
      level->AddObject(walker);
      walkers.push_back(walker);
    }
  }
  // Sends every walker without a task to the end it is further from.
  void KeepWalking() {
    for (const Handle<T>& walker : walkers) {
      if (!walker->runningTasks.IsEmpty()) continue;
      const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(walker->selfIndex);
      Handle<Game::Task> job = Game::MakeStepTask(owner);
      job->steps.Append(Game::MakeTargetTask(owner, ends[walker->x < 500.0f ? 1 : 0]));
      walker->QueueTask(job);
    }
  }
  // `steps` steps of the level, the walkers kept walking.
  void Run(int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
      KeepWalking();
      level->Update(kStep);
    }
  }

  bool loaded = false;
  Game::ObjectEditor place;
  Handle<Game::GameScreen> level;
  std::vector<Handle<Game::MapObject>> ends;
  std::vector<Handle<T>> walkers;
};

}  // namespace bench_walking
