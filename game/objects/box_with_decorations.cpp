/*
 * Runs a box whose contents workers pick out, carry to the building on the nearest lot and use to
 * decorate it. Update shows the box once its goal is open, finds the lot and decides whether the
 * box can be clicked; OrderWork then starts the job, and the workers' task callbacks move it
 * forward. The box and the building share the job through their workProgress values: -1 is idle, 0
 * is ordered, and the box alone goes to 0.5 once picking starts. Hooks on the lot and the building
 * keep the link current when a building is finished, demolished or has its work cancelled.
 */
#include "game/objects/box_with_decorations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/human.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/buildings/build_place.h"
#include "game/buildings/building_object.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(BoxWithDecorationsEditor, BoxWithDecorations);

namespace {

constexpr const char* kPicture = "data\\images\\objects\\questitems\\newyear\\box_with_decorations";
constexpr float kPickShare = 1.0f / 3.0f;
constexpr float kDecorateShare = 2.0f / 3.0f;
constexpr float kPicking = 0.5f;  // the box's work progress once the pick has started

// The plan itself covers only the pick; the carry and the decorating are appended for each worker
// through extend.
constexpr WorkPlan<BoxWithDecorations> kDecorating{.duration = WorkDuration::TimeCost(kPickShare),
                                                   .onStart = &BoxWithDecorations::OnPickStarted,
                                                   .onProgress = &BoxWithDecorations::OnPickProgress,
                                                   .onFinish = &BoxWithDecorations::OnPickFinished,
                                                   .startOn = WorkUnits::Every,
                                                   .extend = &BoxWithDecorations::AddCarryAndDecorate};

// The hot spot of an object on the level: its position plus its template's hot spot times its size.
Point HotSpotOf(const GameObject& object) {
  const Point offset = object.GetHotSpotOffset();
  return {object.x + offset.x, object.y + offset.y};
}

}  // namespace

void BoxWithDecorations::Init() {
  infoKey = String("box with decorations info");
  objectInfo = SheetRow(ObjectKind::BoxWithDecorations);
  picture = Animation::MakeFromCString(kPicture);
  decoratable = 1;
  shown = 0;
  finished = 0;
  alpha = 0.0f;
  fadeSpeed = 1.0f;
  pickFraction = 0.0f;
  acceptsInput = highlightsOnHover = interactive = 0;
  variant = 0;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::DecorateBuilding);
  hasGoal = 1;
}

void BoxWithDecorations::ReleaseReferences() {
  MapObject::ReleaseReferences();
  building = nullptr;
  buildPlace = nullptr;
  goalItem = nullptr;
}

void BoxWithDecorations::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

// ---- The building.

void BoxWithDecorations::Appear() {
  if (shown) return;
  shown = 1;
  fadeSpeed = kShowRate;
  SetBlockedCells(*this, kShownCells);
}

void BoxWithDecorations::FindBuildPlace() {
  const Point from = HotSpotOf(*this);
  float nearest = 999999.0f;
  for (const Handle<BuildPlace>& lot : ObjectsOnLevel<BuildPlace>()) {
    const Point at = HotSpotOf(*lot);
    const float distance = std::hypot(at.x - from.x, at.y - from.y);
    // On equal distances the first lot in the list stays chosen.
    if (distance < nearest) {
      nearest = distance;
      buildPlace = lot;
    }
  }
  // With no lot found buildPlace stays empty, so Update searches again on its next step.
  if (!buildPlace) return;
  // The listener reports buildings finished later; the loop below is needed for one that already
  // stands on the lot.
  buildPlace->builtListener = MethodCallback::Bind(selfIndex, &BoxWithDecorations::AttachBuilding);
  for (const Handle<BuildingObject>& standing : ObjectsOnLevel<BuildingObject>()) {
    if (standing->buildPlace.Get() == static_cast<MapObject*>(buildPlace.Get())) {
      AttachBuilding(standing);
      return;
    }
  }
}

void BoxWithDecorations::AttachBuilding(Handle<BuildingObject> attached) {
  if (!attached) return;
  building = std::move(attached);
  building->demolishedHook = MethodCallback::Bind(selfIndex, &BoxWithDecorations::OnBuildingDemolished);
  building->cancelledHook = MethodCallback::Bind(selfIndex, &BoxWithDecorations::OnBuildingWorkCancelled);
}

void BoxWithDecorations::OnBuildingDemolished(Handle<BuildingObject> /*gone*/) {
  // Only the building link is dropped. The lot and its built listener stay, so a new building on
  // the same lot is attached again.
  building = nullptr;
  if (buildPlace) buildPlace->ResetDecorationFactor();
}

void BoxWithDecorations::OnBuildingWorkCancelled(Handle<BuildingObject> /*cancelled*/) {
  // Only a pending order goes: once picking has started the job runs to its end, as on the box.
  CancelWork();
}

void BoxWithDecorations::DecorateLot(float fraction) {
  if (buildPlace) buildPlace->SetDecorationFactor(fraction);
}

// ---- The step and drawing.

void BoxWithDecorations::Update(float dt) {
  // The pickFraction test keeps an emptied box hidden: after the pick shown is 0 again while the
  // goal may still be open, and without the test the box would reappear.
  if (!shown && pickFraction == 0.0f && GoalOpen(goalItem)) Appear();
  if (!buildPlace) FindBuildPlace();
  // fadeSpeed is a positive rate and shown gives the direction. At 1.5 a second the box passes the
  // clickable alpha of 0.75 after half a second; at 3 a second a full box is gone in a third of a
  // second.
  alpha = std::clamp(alpha + (shown ? fadeSpeed : -fadeSpeed) * dt, 0.0f, 1.0f);
  // A building at 0 has an order pending, and the box's own workProgress tells whose it is. If the
  // box is at -1 the order belongs to something else and the box cannot be clicked; otherwise it
  // is the box's own, and the box stays interactive.
  const bool buildingFree =
      building && (building->workProgress == -1.0f || (building->workProgress == 0.0f && workProgress != -1.0f));
  interactive = decoratable && shown && alpha > kClickableAlpha && buildingFree ? 1 : 0;
  MapObject::Update(dt);
}

void BoxWithDecorations::Draw(QuadBatcher& batcher) {
  if (!picture || alpha <= 0.0f) return;
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  picture->Draw(batcher, DrawPosition(*this), Color{255, 255, 255, FractionAlpha(alpha)});
}

// ---- The work.

void BoxWithDecorations::OrderWork() {
  if (!building) return;
  // The building is marked only when the order succeeds, so a refused one leaves it idle.
  if (OrderStandardWork(*this, kDecorating)) building->workProgress = 0.0f;
}

void BoxWithDecorations::AddCarryAndDecorate(int32_t worker, Task& /*walk*/, Task& chain) {
  if (!building || !objectInfo) return;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  chain.steps.Append(MakeCarryTask({}, Handle<MapObject>(building)));
  // The shares add up to the whole work time: a row time of 9 gives 3 for the pick and 6 here.
  const Handle<Task> decorate =
      MakeTimedActionTask({}, String("action"), kDecorateShare * objectInfo->Time(CostKind::Work), 1);
  decorate->target = self;
  decorate->currentTarget = self;
  decorate->onStart = MethodCallback::Bind(selfIndex, &BoxWithDecorations::OnDecorateStarted);
  decorate->onFinish = MethodCallback::Bind(selfIndex, &BoxWithDecorations::OnDecorateFinished);
  // Every worker needs the start and finish callbacks to go in and come out, but one alone reports
  // progress; otherwise several fractions would overwrite each other on the lot.
  if (worker == 0) decorate->onProgress = MethodCallback::Bind(selfIndex, &BoxWithDecorations::OnDecorateProgress);
  chain.steps.Append(decorate);
}

void BoxWithDecorations::CancelWork() {
  // Exactly 0 means ordered but not started. This also returns at -1, when there is nothing to
  // withdraw, and at 0.5, when the pick is under way.
  if (workProgress != 0.0f) return;  // once picking has started the job runs to its end
  MapObject::CancelWork();
  if (building) {
    // The qualified call runs the MapObject version directly and bypasses any override in
    // BuildingObject.
    building->MapObject::CancelWork();
    building->workProgress = -1.0f;
  }
  workProgress = -1.0f;
}

// Leaving 0 is what closes CancelWork from here on.
void BoxWithDecorations::OnPickStarted(Handle<Task> /*step*/) { workProgress = kPicking; }

void BoxWithDecorations::OnPickProgress(Handle<Task> step) { pickFraction = StepFraction(*step); }

void BoxWithDecorations::OnPickFinished(Handle<Task> /*step*/) {
  pickFraction = 1.0f;
  // Hiding the box and freeing its cells happen once; a further call finds shown at 0 and returns.
  if (!shown) return;
  shown = 0;
  fadeSpeed = kEmptyRate;
  SetBlockedCells(*this, 0);
}

void BoxWithDecorations::OnDecorateStarted(Handle<Task> step) {
  if (const Handle<Human> worker = Handle<Human>::DynamicCast(step->owner)) {
    worker->outside = 0;  // gone into the building
    PlaySoundAt(*this, "building_ppl_in");
  }
}

void BoxWithDecorations::OnDecorateProgress(Handle<Task> step) {
  // After a demolition the lot's factor has been reset, and writing progress without a building
  // would overwrite it.
  if (building) DecorateLot(StepFraction(*step));
}

void BoxWithDecorations::OnDecorateFinished(Handle<Task> step) {
  // This comes before the finished test so that each worker leaves the building, not just the
  // first one done.
  if (const Handle<Human> worker = Handle<Human>::DynamicCast(step->owner)) {
    worker->outside = 1;
    PlaySoundAt(*this, "building_ppl_out");
  }
  if (finished) return;  // the other workers only come out
  finished = 1;
  workProgress = -1.0f;
  // The building may have been demolished during the job; the goal is still counted below. With a
  // building, the factor is set to 1 outright, so the result does not depend on the last progress
  // report.
  if (building) {
    building->workProgress = -1.0f;
    DecorateLot(1.0f);
  }
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  PlayFinishSound(*this);
}

}  // namespace Game
