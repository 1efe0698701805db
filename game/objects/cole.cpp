/*
 * Runs one bed through a repeating cycle: empty, sprout, ripe, and then, if it is not harvested in
 * time, weeds. Update moves the bed on with the clock and OnWorkFinished with a finished job; both
 * change the state through Become, which swaps the sheet row and title and starts growth again at
 * 0. Draw turns growth into fades and the ripe pop-up, while OrderWork picks the work plan from
 * the state. The grow and weed times are drawn in advance by DrawTimes.
 */
#include "game/objects/cole.h"

#include <algorithm>

#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/tween_curves.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/treasure.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(ColePlaceEditor, Cole);

namespace {

constexpr const char* kBed = "data\\images\\objects\\questitems\\cole\\place";
constexpr const char* kWeed = "data\\images\\objects\\questitems\\cole\\weed";
// Indexed by state: kEmpty, kSprout and kRipe are 0, 1 and 2, so those values must go on matching
// this order. kWeeds is 10, outside the array, and has a picture of its own.
constexpr const char* kStagePictures[Cole::kStages] = {
    "data\\images\\objects\\questitems\\cole\\stage_0",
    "data\\images\\objects\\questitems\\cole\\stage_1",
    "data\\images\\objects\\questitems\\cole\\stage_2",
};
constexpr Color kWhite{255, 255, 255, 255};

constexpr WorkPlan<Cole> kDig{.queue = WorkQueue::Druids, .action = "dig"};
constexpr WorkPlan<Cole> kTend{};
constexpr WorkPlan<Cole> kWeeding{.action = "axe"};

Color Faded(float g) { return Color{255, 255, 255, FractionAlpha(g)}; }

// A time drawn from t .. 2t.
float Between(float t) { return RandomFloat(t, 2.0f * t); }

}  // namespace

Cole::Cole() {
  stages.SetGrowStep(16);
  bedPicture = Animation::MakeFromCString(kBed);
  for (const char* name : kStagePictures) stages.Append(Animation::MakeFromCString(name));
  weedPicture = Animation::MakeFromCString(kWeed);
  // Every row is looked up now, so that a sheet without one refuses the bed at load.
  for (const ObjectKind kind : {ObjectKind::ColePlace, ObjectKind::Sprout, ObjectKind::Cole, ObjectKind::ColeWeed}) {
    SheetRow(kind);
  }
  Become(kEmpty);
  DrawTimes();
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::CollectCole);
  hasGoal = 1;
}

Cole::~Cole() { stages.Clear(); }

// Leaves interactive and workProgress to the callers. A value that is not in the table would still
// become the state, but with the row and title of the state before.
void Cole::Become(int32_t next) {
  struct StateRow {
    int32_t state;
    ObjectKind row;
    const char* infoKey;
  };
  static constexpr StateRow kRows[] = {{kEmpty, ObjectKind::ColePlace, "cole place info"},
                                       {kSprout, ObjectKind::Sprout, "sprout info"},
                                       {kRipe, ObjectKind::Cole, "cole info"},
                                       {kWeeds, ObjectKind::ColeWeed, "cole weed info"}};
  for (const StateRow& row : kRows) {
    if (row.state != next) continue;
    objectInfo = SheetRow(row.row);
    infoKey = String(row.infoKey);
  }
  state = next;
  growth = 0.0f;
  druidJob = next == kEmpty ? 1 : 0;
  // The tooltip's title is chosen when it is built: a new state builds it again.
  if (tooltip) CloseTooltip();
}

void Cole::DrawTimes() {
  // Both rows are looked up by kind, since objectInfo holds just the current state's row. A
  // timeUpdate of 30 gives a time between 30 and 60 seconds.
  growTime = Between(SheetRow(ObjectKind::Cole)->timeUpdate);
  weedTimer = Between(SheetRow(ObjectKind::ColeWeed)->timeUpdate);
}

void Cole::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// Uses the bed's own picture in every state, so the placement does not depend on what is growing.
void Cole::ApplyPlacement() { PlaceOverPicture(*this, bedPicture.Get()); }

// ---- The step and drawing.

void Cole::Update(float dt) {
  MapObject::Update(dt);
  switch (state) {
    case kSprout:
      if (growth >= 1.0f) {
        Become(kRipe);
      } else {
        // With a growTime of 40, a step of 0.1 seconds adds 0.0025. A growTime of 0 or less avoids
        // the division and gives full growth, and the next step makes the bed ripe.
        growth = growTime > 0.0f ? std::clamp(growth + dt / growTime, 0.0f, 1.0f) : 1.0f;
      }
      break;
    case kRipe:
      growth = std::clamp(growth + dt, 0.0f, 1.0f);
      // Until the pop-up has ended, or while a harvest is ordered (workProgress 0 or more), the
      // weed timer stands still and keeps what is left of it.
      if (growth < 1.0f || workProgress >= 0.0f) break;
      interactive = 1;
      if (weedTimer > 0.0f) {
        weedTimer -= dt;
      } else {
        // interactive is still 1 from the ripe state, so the weeds can be clicked while they are
        // fading in.
        Become(kWeeds);
        DrawTimes();
      }
      break;
    case kWeeds:
      growth = std::clamp(growth + dt, 0.0f, 1.0f);
      break;
    default:
      break;
  }
}

void Cole::DrawRipe(QuadBatcher& batcher, Point at, float g) {
  const Handle<Animation>& ripe = stages[kRipe];
  if (!ripe) return;
  Matrix3 turn = Matrix3::Identity;
  Matrix3::Rotation(TweenCurve(TweenCurves::SwayAngle).Evaluate(g))
      .Multiply(Matrix3::Scaling(TweenCurve(TweenCurves::GrowScale).Evaluate(g)), turn);
  const Point hotSpot = GetHotSpotOffset();
  turn = Matrix3::AboutPoint(turn, {x + hotSpot.x, y + hotSpot.y});
  // The projection belongs to the batcher and would also move whatever is drawn next, so it is
  // changed for this one picture and then put back.
  const Matrix3 saved = batcher.projection;
  turn.Multiply(saved, batcher.projection);
  ripe->Draw(batcher, at, kWhite);
  batcher.projection = saved;
}

void Cole::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  if (bedPicture) bedPicture->Draw(batcher, at, kWhite);
  const float g = std::clamp(growth, 0.0f, 1.0f);
  const auto stage = [&](int32_t i, float alpha) {
    if (stages[i]) stages[i]->Draw(batcher, at, Faded(alpha));
  };
  switch (state) {
    case kEmpty:
      stage(0, g);
      break;
    case kSprout:
      // The dig ends with the seedling at full alpha and the sprout starts with it at 1 - 0 = 1,
      // so the change of state does not show. At g 0.25 the seedling has alpha 0.75 and the next
      // picture 0.25.
      stage(0, 1.0f - g);
      stage(1, g);
      break;
    case kRipe:
      stage(1, 1.0f - g);
      DrawRipe(batcher, at, g);
      break;
    case kWeeds:
      stage(kRipe, 1.0f - g);
      if (weedPicture) weedPicture->Draw(batcher, at, Faded(g));
      break;
    default:
      break;
  }
}

// ---- The works.

void Cole::OrderWork() {
  switch (state) {
    case kEmpty: OrderStandardWork(*this, kDig); break;
    case kSprout:
    case kRipe: OrderStandardWork(*this, kTend); break;
    case kWeeds: OrderStandardWork(*this, kWeeding); break;
    default: break;
  }
}

void Cole::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void Cole::OnWorkProgress(Handle<Task> step) {
  const float done = ReportProgress(*this, *step);
  // For a ripe or overgrown bed growth belongs to the clock in Update; writing the work's fraction
  // there would play the pop-up or the weeds' fade again.
  if (state == kEmpty || state == kSprout) growth = std::clamp(done, 0.0f, 1.0f);
}

void Cole::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  switch (state) {
    case kEmpty:
      Become(kSprout);
      // Returns before clicks are turned on again: the sprout grows by itself, and Update restores
      // them once the cole has popped up.
      return;
    case kSprout:
      Become(kRipe);
      return;
    case kRipe:
      if (const Handle<TreasureSilver> silver = TreasureSilver::Create(self)) {
        silver->amount = SheetRow(ObjectKind::Cole)->silverProfit;
        silver->expires = 1;
      }
      break;
    case kWeeds:
      break;
    default:
      return;
  }
  // Must be read before Become, which overwrites the state; afterwards a harvest could not be told
  // from a weeding, which counts nothing for the goal.
  const bool harvested = state == kRipe;
  Become(kEmpty);
  DrawTimes();
  interactive = 1;
  if (harvested && goalItem) goalItem->AddProgress(1, self);
}

}  // namespace Game
