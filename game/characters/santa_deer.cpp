/*
 * Shows a deer that idles until a druid's cast, then eats for a while. OrderWork hands the job to
 * the shared work plan, and the work callbacks write two values: `care`, which decides whether the
 * deer can still be offered for work, and `eatTimer`, which limits the eating. Update reads both
 * and changes the picture only between animation cycles.
 */
#include "game/characters/santa_deer.h"

#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(SantaDeerEditor, SantaDeer);

namespace {

struct DeerLook {
  int32_t variant;
  const char* idle;
  const char* eat;
  uint8_t flipX;
};
constexpr DeerLook kLooks[] = {
    {0, "data\\images\\NPCs\\SantaDeer\\idle_nw", "data\\images\\NPCs\\SantaDeer\\eat_nw", 0},
    {1, "data\\images\\NPCs\\SantaDeer\\idle_s", "data\\images\\NPCs\\SantaDeer\\eat_s", 0},
    {2, "data\\images\\NPCs\\SantaDeer\\idle_sw", "data\\images\\NPCs\\SantaDeer\\eat_sw", 0},
    {3, "data\\images\\NPCs\\SantaDeer\\idle_sw", "data\\images\\NPCs\\SantaDeer\\eat_sw", 1},
};

constexpr WorkPlan<SantaDeer> kCare{.queue = WorkQueue::Druids,
                                    .action = "cast",
                                    .duration = WorkDuration::Cast(),
                                    .speedUp = 0};

}  // namespace

void SantaDeer::Init(SantaDeerEditor* deerTemplate) {
  // A null template becomes variant -1, which no row has, so it is refused like an unknown
  // variant.
  const DeerLook& look = VariantRow(kLooks, deerTemplate ? deerTemplate->variant : -1, "SantaDeer");
  objectInfo = SheetRow(ObjectKind::SantaDeer);
  infoKey = String("santa deer info");
  idleAnimation = Animation::CreateWithFlip(String(look.idle), look.flipX);
  eatAnimation = Animation::CreateWithFlip(String(look.eat), look.flipX);
  currentAnimation = idleAnimation;
  // A frame time of 0.1 becomes 0.09 to 0.11. ComputeFrame follows both changes so that the first
  // picture drawn already matches the shifted time; the eating animation keeps its own pace.
  idleAnimation->frameTime = RandomFloat(0.9f * idleAnimation->frameTime, 1.1f * idleAnimation->frameTime);
  idleAnimation->elapsedTime += RandomFloat(0.0f, 3.0f);
  idleAnimation->ComputeFrame();
  eatTimer = -1.0f;
  care = 0.0f;
  druidJob = 1;
  acceptsInput = highlightsOnHover = interactive = 0;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::CareDeers);
  hasGoal = 1;
}

void SantaDeer::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// The idle picture gives the box even while the deer eats.
void SantaDeer::ApplyPlacement() { PlaceOverPicture(*this, idleAnimation.Get()); }

// ---- The care.

void SantaDeer::OrderWork() { OrderStandardWork(*this, kCare); }

void SantaDeer::OnWorkStarted(Handle<Task> /*step*/) { eatTimer = kEatSeconds; }

void SantaDeer::OnWorkProgress(Handle<Task> step) { care = ReportProgress(*this, *step); }

void SantaDeer::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // With `care` at 1 the test in Update fails from now on, so the flags cleared below are not
  // raised again there.
  care = 1.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  acceptsInput = highlightsOnHover = interactive = 0;
}

// ---- The step and drawing.

void SantaDeer::Update(float dt) {
  // Only an exact 0 passes, so the first progress above 0 already stops this. It stands before the
  // base step, which then sees the flag in the same step.
  if (care == 0.0f && GoalOpen(goalItem)) interactive = 1;
  MapObject::Update(dt);
  // A cycle is not cut short: if a cast starts 1.5 seconds before an idle cycle ends, eating
  // begins with about 18.5 seconds left, and an eating cycle begun just before the timer runs out
  // still plays to its end. The step that switches rewinds the picture without advancing it.
  if (currentAnimation && currentAnimation->IsFinished()) {
    currentAnimation = care > 0.0f && eatTimer > 0.0f ? eatAnimation : idleAnimation;
    currentAnimation->Reset();
  } else if (currentAnimation) {
    currentAnimation->Update(dt);
  }
  // With 0.01 left and a step of 0.016 the timer falls to -0.006, and to -1 a step later; either
  // counts as run out.
  eatTimer = eatTimer > 0.0f ? eatTimer - dt : -1.0f;
}

void SantaDeer::Draw(QuadBatcher& batcher) {
  if (!currentAnimation) return;
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  currentAnimation->Draw(batcher, DrawPosition(*this), Color{255, 255, 255, 255});
}

}  // namespace Game
