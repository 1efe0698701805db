/*
 * Fades a broken object into its intact picture as workers build it, and credits a goal at the
 * end. SantaRepairable holds the shared path: Update opens the object for clicks, OrderWork starts
 * the job, the work callbacks write `repair`, and Draw blends by it. The house only supplies its
 * row, pictures and goal. The snow deck adds a layer of presents with a fade of its own, driven by
 * a second goal and not by the repair.
 */
#include "game/characters/santa_house.h"

#include <algorithm>
#include <utility>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(SantaHouseEditor, SantaHouse);
KQ_OBJECT_CLASS(SantaSnowdeckEditor, SantaSnowdeck);

namespace {

// The start hook is emptied: the repair is driven by progress and finish alone.
constexpr WorkPlan<SantaRepairable> kRepair{.action = "build", .onStart = nullptr};

Color White(float fraction) { return Color{255, 255, 255, FractionAlpha(fraction)}; }

}  // namespace

void SantaRepairable::InitRepairable(ObjectKind row, const char* info, const char* intact, const char* broken,
                                     GoalKind goal) {
  objectInfo = SheetRow(row);
  infoKey = String(info);
  if (selectionMarker) selectionMarker->big = 1;
  intactPicture = Animation::MakeFromCString(intact);
  brokenPicture = Animation::MakeFromCString(broken);
  repair = 0.0f;
  // Locked from the start; Update raises `interactive` once the goal is open.
  acceptsInput = highlightsOnHover = interactive = 0;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(goal);
  hasGoal = 1;
}

void SantaRepairable::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void SantaRepairable::Update(float dt) {
  // A negative workProgress means no work is running, so the object is not opened again in the
  // middle of a repair or after it.
  if (repair < 1.0f && workProgress < 0.0f && GoalOpen(goalItem)) interactive = 1;
  MapObject::Update(dt);
}

// The intact picture gives the box in either state, so the repair does not change it.
void SantaRepairable::ApplyPlacement() { PlaceOverPicture(*this, intactPicture.Get()); }

void SantaRepairable::Draw(QuadBatcher& batcher) {
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  const Point at = DrawPosition(*this);
  // At repair 0.25 the broken picture is drawn at 0.75 and the intact one over it at 0.25; at
  // exactly 1 the broken one is skipped.
  if (repair != 1.0f && brokenPicture) brokenPicture->Draw(batcher, at, White(1.0f - repair));
  if (intactPicture) intactPicture->Draw(batcher, at, White(repair));
}

void SantaRepairable::OrderWork() {
  if (repair >= 1.0f) return;
  OrderStandardWork(*this, kRepair);
}

// Held at 0 or above because Draw uses 1 - repair as an opacity: a fraction of -1 would make it 2.
void SantaRepairable::OnWorkProgress(Handle<Task> step) { repair = std::max(0.0f, ReportProgress(*this, *step)); }

void SantaRepairable::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Set to exactly 1, whatever the last progress was: Draw then drops the broken picture, and
  // Update and OrderWork refuse further work.
  repair = 1.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  acceptsInput = highlightsOnHover = interactive = 0;
}

// ---- The house.

void SantaHouse::Init() {
  InitRepairable(ObjectKind::SantaHouse, "santa house info", "data\\images\\objects\\buildings\\santahouse\\building",
                 "data\\images\\objects\\buildings\\santahouse\\building_broken", GoalKind::RepairSantaHouse);
}

// ---- The snow deck.

void SantaSnowdeck::Init() {
  InitRepairable(ObjectKind::SantaSnowdeck, "santa snowdeck info",
                 "data\\images\\objects\\questitems\\newyear\\snowdeck",
                 "data\\images\\objects\\questitems\\newyear\\snowdeck_broken", GoalKind::RepairSantaSnowdeck);
  presentsPicture = Animation::MakeFromCString("data\\images\\objects\\questitems\\newyear\\snowdeck_presents");
  presents = 0.0f;
  presentsGoal = nullptr;
  // This goal is only watched here; the repair counts for goalItem. Without a goals panel it stays
  // empty and the presents stay hidden.
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) presentsGoal = goals->GoalOfKind(GoalKind::CollectPresent);
}

void SantaSnowdeck::ReleaseReferences() {
  SantaRepairable::ReleaseReferences();
  presentsGoal = nullptr;
}

bool SantaSnowdeck::PresentsCollected() { return presentsGoal && presentsGoal->IsCompleted(); }

void SantaSnowdeck::Update(float dt) {
  // The fade runs both ways, so the presents fade out again if the goal stops being completed. The
  // clamp keeps the value a valid opacity: 0.99 plus a step of 0.02 stops at 1.
  presents = std::clamp(presents + (PresentsCollected() ? kPresentsRate : -kPresentsRate) * dt, 0.0f, 1.0f);
  SantaRepairable::Update(dt);
}

void SantaSnowdeck::Draw(QuadBatcher& batcher) {
  SantaRepairable::Draw(batcher);
  // Tested again because the return inside the base Draw leaves only that call.
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  if (presentsPicture && presents > 0.0f) presentsPicture->Draw(batcher, DrawPosition(*this), White(presents));
}

void SantaSnowdeck::OnWorkFinished(Handle<Task> step) {
  // Presents already collected when the repair ends show in full at once, cutting short a fade
  // still under way.
  if (PresentsCollected()) presents = 1.0f;
  SantaRepairable::OnWorkFinished(std::move(step));
}

}  // namespace Game
