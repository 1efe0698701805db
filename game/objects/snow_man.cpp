/*
 * Builds a snowman stage by stage, each stage through its own work order. The stage number indexes
 * both kStageRows, for the row and text of the next order, and stagePictures, so the two must stay
 * in step. OnWorkStarted shuts out clicks, OnWorkProgress feeds the fade that Draw shows, and
 * OnStageBuilt moves the stage on and either prepares the next order or counts the goal.
 */
#include "game/objects/snow_man.h"

#include <utility>

#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(SnowManEditor, SnowMan);

namespace {

struct StageRow {
  ObjectKind row;
  const char* key;
};
// The row and key in force from each stage on; the finished snowman keeps stage 2's.
constexpr StageRow kStageRows[SnowMan::kFinished] = {
    {ObjectKind::Snowman0, "snowman0 info"},
    {ObjectKind::Snowman1, "snowman1 info"},
    {ObjectKind::Snowman2, "snowman2 info"},
};

constexpr Color kOpaque{255, 255, 255, 255};
constexpr WorkPlan<SnowMan> kStageWork{.onFinish = &SnowMan::OnStageBuilt};

String Picture(const char* name) { return String(SnowMan::kPictures) + name; }

}  // namespace

void SnowMan::Init() {
  objectInfo = SheetRow(kStageRows[0].row);
  infoKey = String(kStageRows[0].key);
  // The order of the appends is the stage index, so the list has to be empty first; a second Init
  // would otherwise leave the old pictures at the front.
  stagePictures.Clear();
  firstLook = RandomInt(0, 2);
  stagePictures.Append(Animation::Make(Picture("snowman_0_") + String::FromInt(firstLook)));
  stagePictures.Append(Animation::Make(Picture("snowman_1")));
  stagePictures.Append(Animation::Make(Picture("snowman_2")));
  lastLook = RandomInt(0, 2);
  stagePictures.Append(Animation::Make(Picture("snowman_3_") + String::FromInt(lastLook)));
  dust = ParticlesObject::CreateWithRecord(String(kDust), String(kDustRecord), true);
  stageFraction = 0.0f;
  stage = 0;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::BuildSnowman);
  hasGoal = 1;
}

void SnowMan::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void SnowMan::ApplyPlacement() {
  if (stagePictures.IsEmpty()) ThrowGameError("snowman: no stage pictures");
  PlaceOverPicture(*this, stagePictures[0].Get());
}

// ---- The work.

void SnowMan::OrderWork() {
  if (stage >= kFinished) return;
  OrderStandardWork(*this, kStageWork);
}

void SnowMan::OnWorkStarted(Handle<Task> /*step*/) {
  dust->Start(0.0f);
  acceptsInput = interactive = 0;
}

void SnowMan::OnWorkProgress(Handle<Task> step) { stageFraction = ReportProgress(*this, *step); }

void SnowMan::OnStageBuilt(Handle<Task> /*step*/) {
  stage += 1;
  workProgress = -1.0f;
  // Without this reset the picture after the new stage would show at the old work's final alpha as
  // soon as the stage moves on.
  stageFraction = 0.0f;
  dust->Stop();
  acceptsInput = interactive = 1;
  if (stage < kFinished) {
    objectInfo = SheetRow(kStageRows[stage].row);
    infoKey = String(kStageRows[stage].key);
  } else {
    // Reached when stage goes from 2 to 3: this takes back the clicks allowed just above, and
    // kStageRows has no entry 3 to read.
    acceptsInput = interactive = 0;
    CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
    hasGoal = 0;
  }
  PlayFinishSound(*this);
}

// ---- The step and drawing.

void SnowMan::Update(float dt) {
  MapObject::Update(dt);
  // Runs after the base update, so the finished figure stays closed to clicks whatever that update
  // did to the flags.
  if (stage >= kFinished) acceptsInput = interactive = 0;
  if (dust) {
    dust->anchorX = x + width / 2.0f;
    dust->anchorY = y + height / 2.0f;
  }
}

void SnowMan::Draw(QuadBatcher& batcher) {
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  // Stage 3 is valid here because there are four pictures, one more than there are stages of work.
  if (stage < 0 || stage >= stagePictures.Count()) ThrowGameError("snowman: no picture for stage %d", stage);
  const Point at = PlacementPoint(*this);
  stagePictures[stage]->Draw(batcher, at, kOpaque);
  if (stage < kFinished && stage + 1 < stagePictures.Count()) {
    // A fraction of -1, from work without a positive time, clamps to alpha 0, so the next picture
    // stays unseen until the stage changes.
    stagePictures[stage + 1]->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(stageFraction)});
  }
}

}  // namespace Game
