#pragma once
// Game::BoxWithDecorations: the new-year box of a winter level (type 78, the catalogue's
// "Objects\QuestItems\BoxWithDecorations", picture
// "data\images\objects\questitems\newyear\box_with_decorations"), from which workers take the
// decorations to a building: they pick them out of the box, carry them to the building, go in and
// decorate it. It counts one for the goal "decorate building" (kind 85).
//
// - Hidden and inert until the goal's prerequisites are done (and the goal open); then it fades in
//   at 1.5 a second and blocks its cells (the template's list 1). Once picking has started it never
//   shows again.
// - Its building: the lot (Game::BuildPlace) whose hot spot lies nearest to the box's is found once;
//   the building standing on it is attached, and a building finished there later is reported by the
//   lot's built listener. The box takes the building's demolished and cancelled hooks: a demolished
//   building empties the link (and the lot's decorations go back to the level's value), work
//   cancelled on the building withdraws the box's pending order. A level without a lot never
//   attaches and the box is never clickable.
// - Clickable while shown, above alpha 0.75, with a building, and that building idle (work -1) or
//   held by the box's own order (building at 0 while the box is not at -1).
// - The job: the row's Work cost; per worker a plain walk to the box, "action" for a third of the
//   row's time (the pick), a carry to the building, "action" for two thirds (the decorating), both
//   shortened by the work-speed bonus. The order puts the building at work 0 too. Each worker goes
//   in (hidden, "building_ppl_in") when its decorate step starts and comes out ("building_ppl_out")
//   when it ends. The first worker's steps drive the rest: the pick's start makes the order
//   uncancellable (work 0.5), its end empties the box (fading out at 3 a second, its cells freed);
//   the decorate step fades the decorations in on the building (the lot's decoration factor) and
//   its end leaves them at full alpha, frees the building (work -1), counts the goal once and plays
//   "work_finish" unless a voice plays. Callbacks find nothing to do on a building link gone empty.
// - A right press, on the box or on its building, before the pick starts withdraws the job
//   (refunded) and frees the building (work -1); after, it is ignored.
//
// Main thread only; the callbacks run inside the workers' updates.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class BuildPlace;
class BuildingObject;

class BoxWithDecorations final : public MapObject {
 public:
  static constexpr float kShowRate = 1.5f;   // alpha per second once shown
  static constexpr float kEmptyRate = 3.0f;  // alpha per second once emptied
  static constexpr float kClickableAlpha = 0.75f;
  static constexpr uint32_t kShownCells = 1;  // the template's blocked-point list while shown

  BoxWithDecorations() { Init(); }
  ~BoxWithDecorations() override = default;

  void Init();

  void ReleaseReferences() override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;
  void CancelWork() override;

  // Shown, fading in, blocking its cells; nothing when shown already.
  void Appear();
  // The building to decorate; the box takes its demolished and cancelled hooks.
  void AttachBuilding(Handle<BuildingObject> building);
  void OnBuildingDemolished(Handle<BuildingObject> building);
  void OnBuildingWorkCancelled(Handle<BuildingObject> building);

  // The steps' callbacks.
  void OnPickStarted(Handle<Task> step);
  void OnPickProgress(Handle<Task> step);
  void OnPickFinished(Handle<Task> step);
  void OnDecorateStarted(Handle<Task> step);
  void OnDecorateProgress(Handle<Task> step);
  void OnDecorateFinished(Handle<Task> step);
  // The worker's carry and decorate steps after its pick.
  void AddCarryAndDecorate(int32_t worker, Task& walk, Task& chain);

  // Fields, in order.
  Handle<Animation> picture{};
  Handle<BuildingObject> building{};  // empty until known
  Handle<BuildPlace> buildPlace{};    // the nearest lot; empty until found
  uint8_t decoratable = 1;
  uint8_t shown{};
  uint8_t finished{};  // the first decorate step has ended: the box's finish ran
  float alpha{};
  float fadeSpeed = 1.0f;
  float pickFraction{};  // 1 once the decorations are out

 private:
  void FindBuildPlace();
  // The lot's decorations at that alpha; nothing without a lot.
  void DecorateLot(float fraction);
};

}  // namespace Game
