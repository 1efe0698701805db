#pragma once
// Game::RoadObstacle: the base of the things that block a level's roads until workers clear them
// away: fallen trees and cave roots, thorns, stones, snow drifts, ice, puddles, pits and spider
// webs. The kinds (one class each) load the picture, set the row and the info key and order the
// removal through the work-order frame (work_order.h); the base carries what they share:
//
// - Standing (after Init): the picture at full alpha, clickable, counting toward the goal "road
//   woods goal" (kind 8, unless the kind takes another), with the "chop" work icon over it at
//   fractions (0.5, -0.1). Its template's first blocked-point list blocks the path map under it;
//   a drawn route passes through it (blocksWay), since the work will clear it, and glows it red.
// - Covered (pits and puddles): while the level's cover pass finds another obstacle over it,
//   `available` is 0: it dims to half alpha at once and takes no clicks. Freed, it brightens by 1
//   per second back to full and takes clicks again from the step it was freed in.
// - Being removed: once the first worker's removal step starts it takes no clicks; it fades out
//   with the step (alpha sqrt(1 - fade) x brightness x 255, visible for most of the step).
// - Removed (FinishRemoval, at the end of that step): invisible; its cells free (the template's
//   second list, empty for most kinds; a template without one frees them all) and every walk
//   re-planned; the profit paid through the worker who cleared it (times the level's resource
//   gain, with "+N" marks over the worker; nothing when a druid cleared it); experience
//   "action_remove_roadwoods" for every kind; the goal counted once and let go; "work_finish"
//   unless a voice still plays. Its next update asks the screen to take it off, which re-tests
//   the building lots it covered (a web stays, with its own update).
// Only the first worker's step calls back, so the removal happens once, when that worker's step
// ends, whatever the others are doing; they go on without calling back into the obstacle.
//
// The base itself orders nothing (a bare base, as the cover tests use it, has no picture and
// draws nothing). Leaving a level, it lets go of its goal item (ReleaseReferences).
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/level/cover_view.h"
#include "game/objects/work_order.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class RoadObstacle : public MapObject, public CoveredObstacle {
 public:
  static constexpr float kCoveredBrightness = 0.5f;
  static constexpr uint32_t kClearedCells = 1;  // the template's blocked-point list once removed
  static constexpr const char* kWorkIcon = kChopIcon;
  static constexpr const char* kExperience = "action_remove_roadwoods";

  RoadObstacle() { Init(); }
  ~RoadObstacle() override = default;

  // The common construction step, before the kind's own: no picture, not faded, the work icon
  // (GameError when it is missing) and its fractions, blocksWay, full brightness, available, the
  // goal item of kind 8 (when the level has goals) and hasGoal.
  void Init();

  // The map object's, then the level re-tests which building lots are covered.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // Brightness toward 1 (available) or 0.5 at 1 per second; takes clicks exactly while available
  // and not being removed; once removed, asks to leave the screen.
  void Update(float dt) override;
  // At the placement record's X and Y plus the picture's box, the box's size.
  void ApplyPlacement() override;
  // The picture at the placement's X and Y (the object's position without one) at the removal
  // fade's alpha, then the snow picture over it on a snowy placement.
  void Draw(QuadBatcher& batcher) override;

  // The removal step's callbacks (work_order.h): clicks off; work progress and fade follow the
  // step; the finish.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  // The removal finish (see the header comment); the step's owner is paid when it is a worker.
  void FinishRemoval(Handle<Task> step);

  // CoveredObstacle.
  bool IsUncovered() const override { return available != 0; }
  void SetUncovered(bool uncovered) override {
    available = uncovered ? 1 : 0;
    if (!uncovered) brightness = kCoveredBrightness;
  }

  // Fields, in order.
  Handle<Animation> picture{};  // loaded by the kind
  uint8_t available = 1;        // may be worked on: nothing covers it
  float brightness = 1.0f;      // 0.5..1: the drawing's alpha factor
  float fade{};                 // 0 standing; elapsed / duration while removed; 1 removed
  Handle<Animation> snowPicture{};  // over the obstacle on a snowy placement; loaded by the kind

 protected:
  // Update without asking to leave: the map object's step, the brightness and the click flags.
  void UpdateStanding(float dt);
};

// The detach body the road obstacles share with the polar bear: the map object's, then the level
// being played re-tests its building lots (one the object covered becomes free).
void DetachAndFreeLots(MapObject& object, Handle<GameScreen> screen);

}  // namespace Game
