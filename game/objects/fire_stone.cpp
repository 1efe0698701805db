/*
 * Drives a road stone through its stages with one set of work callbacks shared by two different
 * works. The stage picks the work to order, the sheet row in force and the way the stone is drawn.
 * OnWorkFinished moves the stage forward, while Update can send a cooled stone back to fired when
 * its timer runs out. Removal is only marked by the callback; the next Update asks for the object
 * to be taken off the level.
 */
#include "game/objects/fire_stone.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/level/goals_panel.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_classes.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(FireStoneEditor, FireStone);

namespace {

// One row per variant: its two pictures, then the sheet row and info key for each of the two
// works.
struct StoneKind {
  int32_t variant;
  const char* stone;
  const char* lava;
  ObjectKind fired;
  const char* firedKey;
  ObjectKind cooled;
  const char* cooledKey;
};
constexpr StoneKind kKinds[] = {
    {0, "data\\images\\objects\\roadobstacles\\lava\\lava_0_stone", "data\\images\\objects\\roadobstacles\\lava\\lava_0",
     ObjectKind::FiredLavaStone0, "fired lava stone 0 info", ObjectKind::LavaStone0, "lava stone 0 info"},
    {1, "data\\images\\objects\\roadobstacles\\lava\\lava_1_stone", "data\\images\\objects\\roadobstacles\\lava\\lava_1",
     ObjectKind::FiredLavaStone1, "fired lava stone 1 info", ObjectKind::LavaStone1, "lava stone 1 info"},
};

constexpr const char* kFlames = "data\\particles\\fire.pyro";
constexpr const char* kFlamesRecord = "Objects\\FireStone\\Particles";
constexpr Color kWhite{255, 255, 255, 255};

// The druid queue here goes with druidJob, which BecomeFired sets and the end of the cast clears.
// A change to one needs the other.
constexpr WorkPlan<FireStone> kCast{
    .queue = WorkQueue::Druids, .action = "cast", .duration = WorkDuration::Cast(), .speedUp = 0};
constexpr WorkPlan<FireStone> kPick{.action = "pick", .after = WorkAfter::CarryHome};

}  // namespace

FireStone::FireStone(FireStoneEditor* stoneTemplate) {
  if (stoneTemplate) objectTemplate = stoneTemplate;
  const StoneKind& kind = VariantRow(kKinds, stoneTemplate ? stoneTemplate->variant : 0, "FireStone");
  stonePicture = Animation::MakeFromCString(kind.stone);
  lavaPicture = Animation::MakeFromCString(kind.lava);
  // The rows are copied into members, and objectInfo points at one of those copies. It therefore
  // stays valid as long as the stone does, but a copied stone would point into the first one.
  firedInfo = *SheetRow(kind.fired);
  firedKey = String(kind.firedKey);
  cooledInfo = *SheetRow(kind.cooled);
  cooledKey = String(kind.cooledKey);
  flames = ParticlesObject::CreateWithRecord(String(kFlames), String(kFlamesRecord), false);
  flames->Start(0.0f);
  // Has to follow the lines that fill firedKey, since it copies that key into infoKey.
  BecomeFired();
  blocksWay = 1;
  workFraction = 0.0f;
  glow = 1.0f;
  phase = 0.0f;
  coolingTimer = kNoTimer;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RemoveFireStone);
  hasGoal = 1;
}

// Shared by the constructor and the reheating in Update. It leaves glow and coolingTimer to the
// caller; after a reheat the glow climbs back over a second.
void FireStone::BecomeFired() {
  stage = kFired;
  objectInfo = &firedInfo;
  infoKey = firedKey;
  druidJob = 1;
}

// ---- The screen.

void FireStone::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), flames);
}

void FireStone::DetachFromScreen(Handle<GameScreen> screen) {
  // The raw pointer is taken first because the handle is moved away on the next line and the
  // flames still need the screen.
  GameScreen* on = screen.Get();
  DetachAndFreeLots(*this, std::move(screen));
  DetachCompanion(on, flames);
}

void FireStone::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void FireStone::ApplyPlacement() { PlaceOverPicture(*this, stonePicture.Get()); }

// ---- The step and drawing.

void FireStone::Update(float dt) {
  MapObject::Update(dt);
  phase += dt;
  glow = std::clamp(stage == kFired ? glow + dt : glow - dt, 0.0f, 1.0f);
  // A pick in progress holds the timer where it is. kNoTimer is itself below 0, so it is the stage
  // test that keeps a fired stone out of here. A row time of 0 reheats the stone at the first idle
  // step.
  if (stage == kCooled && workProgress < 0.0f) {
    if (coolingTimer > 0.0f) coolingTimer -= dt;
    if (coolingTimer <= 0.0f) {
      BecomeFired();
      coolingTimer = kNoTimer;
    }
  }
  if (flames) KeepWithOwner(*flames, *this);
  if (stage == kRemoved) removeRequested = 1;
}

void FireStone::Draw(QuadBatcher& batcher) {
  if (stage == kRemoved) return;
  // Runs from 0.5 to 1.0 and repeats about every 3.14 s, so the lava never fades out from the
  // pulse alone.
  const float pulse = (std::sin(2.0f * phase) + 1.0f) * 0.25f + 0.5f;
  const Point at = PlacementPoint(*this);
  const Color lava{255, 255, 255, FractionAlpha(pulse)};
  if (stage == kFired) {
    if (stonePicture) stonePicture->Draw(batcher, at, kWhite);
    if (lavaPicture) lavaPicture->Draw(batcher, at, lava);
    if (flames) flames->DrawItems(batcher);
    return;
  }
  // Only a cooled stone gets here, so the stone fades with the pick but not with the cast, though
  // both set workFraction.
  if (stonePicture) stonePicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(1.0f - workFraction)});
  const Color kept = batcher.tint;
  // The tint carries the glow to the flames as well, whose draw call takes no colour. It is put
  // back afterwards so that later drawing is not faded too.
  batcher.tint = Color{255, 255, 255, FractionAlpha(glow)};
  if (lavaPicture) lavaPicture->Draw(batcher, at, lava);
  if (flames) flames->DrawItems(batcher);
  batcher.tint = kept;
}

// ---- The works.

void FireStone::OrderWork() { OrderStandardWork(*this, stage == kFired ? kCast : kPick); }

void FireStone::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void FireStone::OnWorkProgress(Handle<Task> step) { workFraction = ReportProgress(*this, *step); }

void FireStone::OnWorkFinished(Handle<Task> step) {
  // The same callback ends both works: 0 becomes 1 after the cast, 1 becomes 2 after the pick.
  ++stage;
  workProgress = -1.0f;
  workFraction = 0.0f;
  if (stage == kCooled) {
    // The time comes from the fired row although the cooled row is about to take over.
    coolingTimer = firedInfo.timeUpdate;
    objectInfo = &cooledInfo;
    infoKey = cooledKey;
    druidJob = 0;
    // Undoes the StopTakingClicks from the start of the cast, so the pick can be ordered.
    interactive = 1;
    return;
  }
  stage = kRemoved;
  blocksWay = 0;
  coolingTimer = kNoTimer;
  SetBlockedCells(*this, kClearedCells);
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  // Without a step, or with an owner that is not a worker, nothing is collected, but the
  // experience and the goal still follow.
  const Handle<Worker> worker = step ? Handle<Worker>::DynamicCast(step->owner) : Handle<Worker>();
  if (worker) worker->CollectResources(cooledInfo, self, true);
  AddExperience(kExperience);
  CountGoal(*this, self);
  PlayFinishSound(*this);
}

}  // namespace Game
