#pragma once
// Game::Human: a person on a level, the base of the worker and the druid. On top of the task
// machinery of Game::ActiveObject it carries what people do:
//
// - Living in a building. While `outside` is 0 the human is inside (the main building, a factory):
//   not drawn, raising no dust, never idling. A task handed over while inside (StartTask) first
//   waits its delay in `busyTime`, so that the job queue's 0.5 s per place in the job sends people
//   out one after another; a task handed over outside starts at once. While `busyTime` runs the
//   human stands still and its animation too; it never counts more than 5 seconds.
// - Loads. `carried` is what the human brings home: its four profits are delivered, its four
//   demolition profits only count as a load (they keep the human busy but are never delivered).
//   CollectResources takes amounts times LevelResourceGain: into the stock at once when gathered at
//   a source (with the collect sparkle and sound there), else carried; DeliverResources hands the
//   carried profits to the stock. Both show a green "+N" mark with the big resource icon for each
//   amount, one line under the other, centred over the human.
// - Dust. While it walks a route on foot outside, the walk dust rises at its hot spot at 140 to 175
//   pixels a second (walk speed times the speed factor of the cell under the hot spot), the run
//   dust above 175, none slower. The dust is drawn only while the walk speed is at least 175.
// - The ferry. Along a spline whose name holds "shuttle_forward" or "shuttle_back" the step's
//   action becomes "ferry" (its set shows the human aboard), at 50 pixels a second, with the bag
//   shown when the human carries ("carry"); off the spline the saved action comes back and the
//   bag goes.
// - Idling. Left outside with no task and not busy, it runs OnIdle 2 seconds (and one update) after
//   its last task ended, once per task handed over: the tasks are dropped and the human stays busy
//   while it carries anything; the worker and the druid take it home from there. A job withdrawn
//   before the human has set out (HasNotSetOut) only drops its tasks: it is home already.
//
// Subclasses fill the empty hooks (MarkBusy's and GoHome's steps, OnJobStarted, OnJobFinished);
// buildings and level objects call CollectResources, the main building and the factories move
// people in and out (`outside`).
//
// Main thread only.

#include <cstdint>
#include <span>

#include "game/actors/active_object.h"
#include "game/actors/task.h"
#include "game/app/objects_info.h"
#include "game/app/shared_pictures.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "presentation/map_grid.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class MapObject;

class Human : public ActiveObject {
 public:
  // The bag, the three dust and sparkle effects and the four sounds; walk speed LevelWalkSpeed,
  // 128 x 128 at (0, 0). A missing bag picture throws GameError.
  Human();
  ~Human() override = default;

  // Puts the run and walk dust on the screen (which steps them).
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The actor's part, then the run and walk dust leave the screen.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  bool IsBusy() const override { return busy != 0; }

  // The actor's handover; busy from now on, idling rearmed, and inside, the delay to wait first.
  void StartTask(Handle<Task> task, float delay) override;
  void QueueTask(Handle<Task> task) override;
  // Both call OnJobStarted.
  void OnQueuedTaskStarted(Handle<Task> step) override;
  void OnStepStarted(Handle<Task> step) override;
  // The actor's part, then OnJobFinished.
  void OnStepFinished(Handle<Task> step) override;
  // OnJobFinished, then not busy.
  void OnQueuedTaskFinished(Handle<Task> task) override;

  // The human's own slots.
  // walkSpeed = LevelWalkSpeed.
  virtual void ApplyWalkSpeed();
  // Stands still and busy for `seconds`.
  virtual void MarkBusy(float seconds);
  virtual void OnBusyStepStarted(Handle<Task> /*step*/) {}
  virtual void GoHome(const String& /*action*/) {}
  virtual void OnHomeStepStarted(Handle<Task> /*step*/) {}
  virtual void OnHomeStepFinished(Handle<Task> /*step*/) {}
  virtual void OnJobFinished(Handle<Task> /*step*/) {}
  virtual void OnJobStarted(Handle<Task> /*step*/) {}
  // Drops the tasks; busy while anything is carried; no more idling until the next StartTask.
  virtual void OnIdle();
  // Not busy; a load goes to the stock (its profits), with marks, and is cleared.
  virtual void DeliverResources(Handle<Task> step);

  // Takes the four profits of `amounts` times LevelResourceGain (see the header comment). Without
  // a source the human carries them; with one they go to the stock at once.
  void CollectResources(const ObjectInfo& amounts, Handle<MapObject> source, bool showTexts);

  // Task callbacks that call the slots above.
  void NotifyBusyStepStarted(Handle<Task> step) { OnBusyStepStarted(std::move(step)); }
  void NotifyHomeStepStarted(Handle<Task> step) { OnHomeStepStarted(std::move(step)); }
  void NotifyHomeStepFinished(Handle<Task> step) { OnHomeStepFinished(std::move(step)); }
  void NotifyDeliver(Handle<Task> step) { DeliverResources(std::move(step)); }

  // Whether any of the eight amounts of the load is above 0.
  bool IsCarrying() const;
  // Inside and not yet set out on the job handed over: no step of it has started (a human inside
  // a factory, at work there, has).
  bool HasNotSetOut() const;
  // The main building of the level shown (LevelServices::MainBuilding); empty without one.
  static Handle<MapObject> LevelMainBuilding();

  // Fields, in order.
  ObjectInfo carried{};  // the load: four profits, four demolition profits
  Handle<SharedPictures> bagPicture{};  // holds the bag's shared player
  Handle<Animation> bagAnimation{};
  Handle<ParticlesObject> collectParticles{};  // standalone: its screen steps and draws it
  Handle<ParticlesObject> runParticles{};
  Handle<ParticlesObject> walkParticles{};
  ResourceRef<SoundEffect> goInSound{};             // "building_ppl_in", played by the factories
  ResourceRef<SoundEffect> comeOutSound{};          // "building_ppl_out", played by the factories
  ResourceRef<SoundEffect> collectSound{};          // "worker_collect"
  ResourceRef<SoundEffect> collectBuildingSound{};  // "worker_collect_building"
  uint8_t busy{};      // has work; never idles
  uint8_t outside{};   // out on the map, drawn; 0 inside a building
  uint8_t bagShown{};  // the bag is drawn over the human
  float busyTime{};    // seconds left standing still; at most 5 once counted
  String ferryActionSave{"none"};  // the step's action while the ferry carries the human
  uint8_t idleDone{};              // OnIdle ran since the last StartTask
  float idleTimer = -1.0f;         // seconds to OnIdle; below 0 when not armed

 protected:
  // A foot coming down on a frame of the current set; `sign` tells the feet apart.
  struct FootFall {
    int32_t frame;
    int32_t sign;  // 1 or -1
  };

  // The time per frame of the walk sets at the walk speed: 0.05 s at 175 pixels a second (the pace
  // they are drawn for), 175 / walkSpeed x 0.05 s at any other.
  float WalkFrameTime() const;
  // The busy part of MarkBusy for the worker and the druid: a step of its own, without target or
  // action, appended to the task being composed, that calls OnBusyStepStarted; then the human's
  // MarkBusy. Refused without a task being composed (GameError), changing nothing.
  void MarkBusyWithOwnStep(float seconds);
  // GoHome's step for the worker and the druid, appended to the task being composed: to `home`
  // with the action (without a home a step that only waits where it stands), half a second long,
  // calling OnHomeStepStarted. Refused without a task being composed (GameError).
  Handle<Task> AddHomeStep(const Handle<MapObject>& home, const String& action);
  // The way home after idling, for the worker and the druid: the places held at the door of
  // `home` are freed and a walk there that delivers the load on arrival is appended to the running
  // tasks (no chain callbacks).
  void SetOffHome(const Handle<MapObject>& home);
  // While `step` walks a route over a snow cell (ground class 2): a footprint (code sign x
  // (direction + 1)) at the human's position for each fall whose frame the current set has just
  // reached.
  void LeaveFootprints(const Task& step, std::span<const FootFall> falls);
  // The current step when it walks, else null.
  Task* WalkingStep() const;
  // The kind of the level map's cell under the hot spot (position truncated); null without a map.
  const ::CellKind* CellUnderHotSpot() const;
  // Empties the load (its eight amounts) without delivering it.
  void ClearCarried();

 private:
  // The "+N" marks of the four profits, food, wood, stone, silver, over the human.
  void ShowMarks(int32_t food, int32_t wood, int32_t stone, int32_t silver) const;
  // The speed factor of the cell under the hot spot (1 without a level map).
  float CellSpeedFactor() const;
  void UpdateDust(float cellFactor);
  void UpdateFerry();
};

}  // namespace Game
