/*
 * Keeps a polar bear on a road until workers have fed it, then fades it out and has it removed.
 * Update swaps one shown picture between seat and growl according to the hover flags that the
 * pointer callbacks set. OnWorkFinished only clears present and opens the road; Update reads
 * present in later steps, lowers alpha and asks for removal at 0.
 */
#include "game/objects/bear_obstacle.h"

#include <algorithm>
#include <utility>

#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(BearObstacleEditor, BearObstacle);

namespace {

struct BearKind {
  int32_t variant;
  const char* seat;
  const char* growl;
};

constexpr BearKind kBearKinds[] = {
    {0, "data\\images\\PolarBear\\seat\\nw", "data\\images\\PolarBear\\growl\\nw"},
    {1, "data\\images\\PolarBear\\seat\\se", "data\\images\\PolarBear\\growl\\se"},
    {2, "data\\images\\PolarBear\\seat\\sw", "data\\images\\PolarBear\\growl\\sw"},
};

constexpr int32_t kPingPong = 3;
constexpr float kLongestPhase = 4.0f;  // seconds a new bear's seat is run ahead, at most

// Carrying food to it; the work-speed bonus shortens the feeding.
constexpr WorkPlan<BearObstacle> kFeeding{.walk = WorkWalk::Carry};

}  // namespace

BearObstacle::BearObstacle(BearObstacleEditor* kind) {
  if (!kind) ThrowGameError("a polar bear needs its template");
  Init(*kind);
}

void BearObstacle::Init(const BearObstacleEditor& kind) {
  objectInfo = SheetRow(ObjectKind::Bear);
  infoKey = String("bear info");
  const BearKind& row = VariantRow(kBearKinds, kind.variant, "BearObstacle");
  seat = Animation::MakeFromCString(row.seat);
  growl = Animation::MakeFromCString(row.growl);
  // Shares the seat's animation, not a second one, so Update can tell by pointer which of the two
  // is showing.
  picture = seat;
  blocksWay = 1;
  highlightsOnHover = acceptsInput = 1;
  interactive = 1;
  growled = 0;
  present = 1;
  alpha = 1.0f;
  // A picture with 0.1 s frames gets 0.075 to 0.1 s. The frame time and play mode are set before
  // the run-ahead below, so that it already plays at this bear's own pace.
  seat->frameTime = RandomFloat(0.75f * seat->frameTime, seat->frameTime);
  seat->playMode = kPingPong;
  seat->Update(RandomFloat(0.0f, kLongestPhase));
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::DriveAwayBear);
  hasGoal = 1;
}

// ---- The screen and the pointer.

void BearObstacle::DetachFromScreen(Handle<GameScreen> screen) { DetachAndFreeLots(*this, std::move(screen)); }

void BearObstacle::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void BearObstacle::OnMouseEnter() { isHovered = 1; }

void BearObstacle::OnMouseLeave() {
  isHovered = 0;
  if (!removeRequested) HideHintPanels();
  // Arms the growl again for the next hover.
  growled = 0;
}

void BearObstacle::ApplyPlacement() { PlaceOverPicture(*this, seat.Get()); }

// ---- The step and drawing.

void BearObstacle::Update(float dt) {
  // Three units per second: a fed bear in steps of 0.1 s goes 0.7, 0.4, 0.1, and the clamp then
  // stops it at exactly 0, which the removal test needs.
  alpha = std::clamp(present ? alpha + kFadeSpeed * dt : alpha - kFadeSpeed * dt, 0.0f, 1.0f);
  MapObject::Update(dt);
  // Pictures change only at the end of a cycle, so a bear hovered in mid-seat finishes that cycle
  // before it growls. The Reset below rewinds whichever picture was chosen, also a seat that
  // simply repeats.
  if (picture->IsFinished()) {
    if (picture.Get() == growl.Get()) {
      picture = seat;
    } else if (isHovered && !growled) {
      picture = growl;
      growled = 1;
    }
    picture->Reset();
  } else {
    if (picture.Get() == growl.Get() && ReachedFrame(*picture, kGrowlFrame)) PlaySoundAt(*this, "animal_bear");
    picture->Update(dt);
  }
  removeRequested = alpha == 0.0f && !present ? 1 : 0;
}

void BearObstacle::Draw(QuadBatcher& batcher) {
  if (IsRedPass(batcher)) {
    // True when one pulse is at or above 0 while the other is at or below it: 0.5 with -1 draws
    // the bear, 0.5 with 0.5 or -1 with -1 does not.
    const bool pointedOut = (pulse1 >= 0.0f && pulse2 <= 0.0f) || (pulse2 >= 0.0f && pulse1 <= 0.0f);
    if (!pointedOut) return;
  }
  // From the placement's point: the pictures' own offsets put the seat's box on the rectangle.
  picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FractionAlpha(alpha)});
}

// ---- The feeding.

void BearObstacle::OrderWork() { OrderStandardWork(*this, kFeeding); }

void BearObstacle::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

// The returned progress is dropped, as a bear has no fill level to keep.
void BearObstacle::OnWorkProgress(Handle<Task> step) { ReportProgress(*this, *step); }

void BearObstacle::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  present = 0;
  blocksWay = 0;
  SetBlockedCells(*this, kOpenCells);
  // The bear is still on the screen here, since Update asks for its removal only after the fade.
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
