/*
 * Has workers pick up a crystal and carry it home, while keeping track of which crystal is in hand
 * for the columns to use. OrderWork marks this crystal as in hand and locks the others; CancelWork
 * undoes that as far as the pick allows. OnWorkProgress fades the crystal out and OnWorkFinished
 * ends the pick, but the locks last until OnDelivered, which counts the goal and moves every
 * crystal to the next one.
 */
#include "game/objects/crystal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/loki_end.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(CrystalEditor, Crystal);

namespace {

struct CrystalKind {
  int32_t variant;
  const char* picture;
  const char* infoKey;
};
constexpr CrystalKind kKinds[] = {
    {0, "data\\images\\objects\\questitems\\powercrystal\\red", "red crystal info"},
    {1, "data\\images\\objects\\questitems\\powercrystal\\green", "green crystal info"},
    {2, "data\\images\\objects\\questitems\\powercrystal\\blue", "blue crystal info"},
    {3, "data\\images\\objects\\questitems\\powercrystal\\yellow", "yellow crystal info"},
};

constexpr WorkPlan<Crystal> kPick{
    .action = "pick", .after = WorkAfter::CarryHome, .onAfterFinish = &Crystal::OnDelivered};

constexpr GoalKind kPickups[] = {GoalKind::PickupCrystal1, GoalKind::PickupCrystal2, GoalKind::PickupCrystal3,
                                 GoalKind::PickupCrystal4};

}  // namespace

Crystal::Crystal(CrystalEditor* crystalTemplate) {
  if (crystalTemplate) objectTemplate = crystalTemplate;
  // Without a template the crystal is variant 0, red, which agrees with what Colour returns when
  // objectTemplate is empty.
  const CrystalKind& kind = VariantRow(kKinds, crystalTemplate ? crystalTemplate->variant : 0, "Crystal");
  objectInfo = SheetRow(ObjectKind::Crystal);
  picture = Animation::MakeFromCString(kind.picture);
  infoKey = String(kind.infoKey);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::PickupCrystal1);
  hasGoal = 1;
  fade = 1.0f;
}

int32_t Crystal::Colour() const { return objectTemplate ? objectTemplate->variant : 0; }

void Crystal::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
  inHandBefore = nullptr;
}

void Crystal::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

void Crystal::Update(float dt) {
  // The exact comparison works because fade starts at 1 and a progress of 0 gives 1 - 0 = 1; any
  // real progress ends the clicks.
  interactive = workProgress <= 0.0f && GoalOpen(goalItem) && !locked && fade == 1.0f ? 1 : 0;
  MapObject::Update(dt);
}

void Crystal::Draw(QuadBatcher& batcher) {
  // The square root keeps the crystal visible for longer: at fade 0.25 it still has alpha 0.5.
  if (picture) picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FractionAlpha(std::sqrt(fade))});
}

// ---- The pick and the carry.

void Crystal::OrderWork() {
  // Another crystal's order locked this one; a second press in the same frame still finds the
  // click flags of the step before, so the lock is asked here too.
  if (locked) return;
  if (!OrderStandardWork(*this, kPick)) return;
  inHandBefore = nullptr;
  // Clearing every inHand flag leaves one crystal in hand at most. If red is in hand and blue is
  // ordered, blue remembers red in inHandBefore, so that withdrawing the order can give it back.
  for (const Handle<Crystal>& crystal : ObjectsOnLevel<Crystal>()) {
    if (crystal->inHand && crystal.Get() != this) inHandBefore = crystal;
    crystal->inHand = 0;
    crystal->locked = 1;
  }
  locked = 0;
  inHand = 1;
}

void Crystal::CancelWork() {
  // Read before the base call, so that the test below uses the fade as it was when the cancel
  // came.
  const bool unpicked = fade == 1.0f;
  MapObject::CancelWork();
  if (workProgress >= 0.0f) return;  // the job had left the queue: nothing was withdrawn
  for (const Handle<Crystal>& crystal : ObjectsOnLevel<Crystal>()) crystal->locked = 0;
  // Once the fade has begun, the crystal stays in hand even though the order is withdrawn; before
  // that, the hand goes back to the crystal that held it.
  if (unpicked) {
    inHand = 0;
    if (inHandBefore) inHandBefore->inHand = 1;
  }
  inHandBefore = nullptr;
}

void Crystal::OnWorkStarted(Handle<Task> /*step*/) {
  StopTakingClicks(*this);
  for (const Handle<LokiEnd>& scene : ObjectsOnLevel<LokiEnd>()) {
    scene->ArmQuake(RandomFloat(LokiEnd::kArmMin, LokiEnd::kArmMax));
  }
}

void Crystal::OnWorkProgress(Handle<Task> step) { fade = std::clamp(1.0f - ReportProgress(*this, *step), 0.0f, 1.0f); }

void Crystal::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  fade = 0.0f;
  inHand = 1;
  // The pick is final now, so there is no earlier crystal to go back to. The others stay locked
  // during the carry.
  inHandBefore = nullptr;
}

void Crystal::OnDelivered(Handle<Task> /*step*/) {
  // Counted before the loop, which moves this crystal's goalItem on as well. Its fade stays 0, so
  // unlocking does not make it clickable again.
  if (goalItem) goalItem->AddProgressFromMainBuilding(1);
  for (const Handle<Crystal>& crystal : ObjectsOnLevel<Crystal>()) {
    crystal->locked = 0;
    crystal->goalItem = NextGoalInChain(crystal->goalItem, kPickups);
  }
}

}  // namespace Game
