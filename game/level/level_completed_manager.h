#pragma once
// Game::LevelCompletedManager: the staged scene that ends a won level. The level's step makes one
// when it first sees `won`, keeps it in its `completion` field, puts it on the screen and calls
// Start, which, once only:
//   - ends play: a tip on screen is closed and the tutorial leaves the level, the HUD's bonus bar
//     stops, an open shop closes, the hovered object is left;
//   - replaces the level's music and ambience by "data\music\Music_Level_Completed.ogg" and plays
//     the jingle "game_finished" once (tracked by the ambient sound manager);
//   - gathers workers (CheerWorkers): up to four new workers step out of the unbroken houses, in
//     the screen's order, and main-building residents make up the rest of eight; each of them, in
//     turn, claims the nearest worker zone (type 98) it can walk to, for which one job of "happy1"
//     or "happy2" (99 s) is queued with the level's workers' queue. The first worker that reaches
//     no zone ends the sharing out; each zone gets one job at most.
// Then its updates, which run on while the screen is paused: fireworks from the first update on,
// one every 0.1 s in one of six regions of the screen; after 2 s the bouncing title
// (level_completed_label.h); after 2 more the title fades, the fireworks stop and the result
// dialog opens (level_completed_dialog.h), whose star slots the HUD's time panel finds here.
//
// Stages: -1 made, 0 workers gathering, 1 title, 2 dialog (final); the stage timer restarts at
// every change. Main thread only.
//
// Refused without stopping the scene, each with a log line: a level-completed music that cannot be
// loaded (the scene goes on silent), a worker zone whose template has no enter point (skipped).

#include <cstdint>

#include "game/actors/worker.h"
#include "game/app/game_object.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_label.h"
#include "game/level/level_completed_worker_zone.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

class LevelCompletedManager : public GameObject {
 public:
  static constexpr float kStageTime = 2.0f;      // seconds of gathering, then of the title
  static constexpr float kFireworkPeriod = 0.1f;  // seconds
  static constexpr float kFireworkDelayMax = 1.2f;
  static constexpr float kCheerTime = 99.0f;
  static constexpr int32_t kNewWorkers = 4;       // at most, from the houses
  static constexpr int32_t kCheeringWorkers = 8;  // new and residents together, at most

  // The six regions of the screen the fireworks go off in: x from, x to, y from, y to.
  struct Region {
    float left, right, top, bottom;
  };
  static constexpr Region kRegions[6] = {
      {40.0f, 321.0f, 40.0f, 364.0f},  {361.0f, 662.0f, 40.0f, 364.0f},       {702.0f, 984.0f, 40.0f, 364.0f},
      {40.0f, 321.0f, 404.0f, 728.0f}, {702.0f, 984.0f, 20.0f, 728.0f}, {361.33334f, 702.0f, 20.0f, 344.0f},
  };

  LevelCompletedManager() { updatesWhilePaused = 1; }
  ~LevelCompletedManager() override = default;

  static Handle<LevelCompletedManager> Create() { return ::Create<LevelCompletedManager>(); }

  // Begins the scene (see the header); a second call does nothing.
  void Start();
  // The stages and the fireworks.
  void Update(float dt) override;
  void ReleaseReferences() override {
    label = nullptr;
    dialog = nullptr;
  }

  // The three stage actions.
  void CheerWorkers();
  void ShowLabel();
  void OpenDialog();

  // The zone of the list the worker walks to by the shortest route (the earlier one on a tie), or
  // an empty handle when it reaches none. A zone without a gathering point is skipped with a log
  // line.
  static Handle<LevelCompletedWorkerZone> FindNearestZone(Worker& worker,
                                                          const Array<Handle<LevelCompletedWorkerZone>>& zones);

  // Fields, in order.
  Handle<LevelCompletedDialog> dialog{};  // empty until the dialog is opened
  Handle<LevelCompletedLabel> label{};    // empty until the title is shown
  bool started{};
  float stageTimer{};  // seconds since the stage began
  int32_t stage = -1;

 private:
  void EndPlay();
  void StartSound();
  void LaunchFirework();
};

}  // namespace Game
