#pragma once
// Game::Worker: the player's worker, the unit every work order on a level sends out. A
// Game::Human with the worker's animation sets, its work sounds and footprints, and its life in the
// level's main building:
//
// - Home. A new worker is inside (not drawn). The first step with a target that it starts takes
//   it out through the main building's door (WorkerHome::WorkerComesOut); timed work where it
//   stands never does: a worker that a factory takes inside stays there while it works. A step
//   to the main building that is not work (a walk home, a carry) takes it back in when it ends
//   (WorkerHome::WorkerGoesIn) and hands its load to the stock; work at the main building (an
//   upgrade) leaves it outside. Left outside with nothing to do, two seconds after its last task it
//   walks home by itself, frees the places held at the main building's door as it sets off, goes in
//   and delivers. On a level without a main building it drops its tasks and stays outside. A job
//   withdrawn before the worker has set out leaves it inside with its tasks dropped.
// - Loads. Starting a "build", "demolish", "action" or "axe" step empties the load without
//   delivering it (what was carried went into the work); "pick" keeps it.
// - Animation sets, under "Data\Images\skarnd\": "move" (the folder "run") and "carry" step in
//   time with the walk speed (0.05 s a frame at 175 pixels a second, 175 / speed x 0.05 s at any
//   other); "build" and "demolish" (two sets of the folder "build"), "action", "axe", "pick",
//   "talk" and "wait" as loaded; "idle" (shown when a walk ends, the set at construction) one
//   player of "idle" for ne, e, se and s and one mirrored player for n, sw, w and nw, its clock
//   started at a random time in 0..1; "sword", "happy1", "happy2" (0.075 s a frame) and "ferry" one
//   player of their picture in all eight directions. Walking without a set of the step's action
//   shows "move".
// - Work speed. While the work-speed bonus (LevelWorkSpeed) is above 1, a work step's time passes
//   that many times faster, and its animation 1.5 times more; walking is not affected.
// - Sounds, at the worker, on the one update on which the current set reaches a frame: "build"
//   frame 4 "worker_build", "demolish" 5 "worker_demolish", "axe" 4 "worker_chop", "pick" 6
//   "worker_mine", "action" 4 and 9 "worker_grab_berry" at a bush ("bush info"), nothing at a
//   building, "worker_grab" elsewhere. None while it stands still (busyTime) or has no step.
// - Footprints. Walking on a snow cell (ground class 2), a print of one foot on frame 1 of the
//   current set (code direction + 1) and of the other on frame 6 (-(direction + 1)).
//
// The template is "Objects\Human" (type 5), which gives the hot spot (the feet), the touch
// rectangle and the draw depth. Refused: MarkBusy and GoHome while no task is being composed
// (GameError); a missing animation set or picture throws from the constructor.
//
// Main thread only.

#include <cstdint>

#include "game/actors/human.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

class MapObject;

class Worker final : public Human {
 public:
  // The template, the animation sets and the work sounds; inside, showing "idle".
  Worker();
  ~Worker() override = default;

  static Handle<Worker> Create() { return ::Create<Worker>(); }

  void Update(float dt) override;
  // Empties the load when the current step is "build", "demolish", "action" or "axe".
  void DropCarried() override;
  // The human's start (OnJobStarted), then DropCarried.
  void OnStepStarted(Handle<Task> step) override;
  // The level's walk speed, and the walk sets' frame time in step with it.
  void ApplyWalkSpeed() override;
  // The human's, then a step of its own in the task being composed that calls OnBusyStepStarted.
  void MarkBusy(float seconds) override;
  // Appends a step home, to the main building with that action, half a second long, that calls
  // OnHomeStepStarted (on a level without a main building the half second where it stands).
  void GoHome(const String& action) override;
  void OnJobStarted(Handle<Task> step) override;
  void OnJobFinished(Handle<Task> step) override;
  // The human's (tasks dropped), then the way home (see the header comment).
  void OnIdle() override;

  // Fields, in order.
  Handle<OrientedAnimation> moveAnimation{};   // "move", also in `animations`
  Handle<OrientedAnimation> carryAnimation{};  // "carry", also in `animations`
  ResourceRef<SoundEffect> buildSound{};       // "worker_build"
  ResourceRef<SoundEffect> chopSound{};        // "worker_chop"
  ResourceRef<SoundEffect> grabSound{};        // "worker_grab"
  ResourceRef<SoundEffect> grabBerrySound{};   // "worker_grab_berry"
  ResourceRef<SoundEffect> demolishSound{};    // "worker_demolish"
  ResourceRef<SoundEffect> mineSound{};        // "worker_mine"

 private:
  void AddAnimations();
  // The sound of the step's work on this update, if any.
  const ResourceRef<SoundEffect>* WorkSound(const Task& step) const;
};

}  // namespace Game
