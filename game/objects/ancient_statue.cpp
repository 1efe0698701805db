/*
 * Carries a statue through its stages with one shared counter, stage, which the orders, the
 * pictures and the sheet rows all follow. A click orders the work of the current stage; the work's
 * callbacks then start the dust, feed the fade of the next picture and finally move the counter
 * on. Update and Draw only read that state, apart from the lock on clicks before the first stage.
 */
#include "game/objects/ancient_statue.h"

#include <string>

#include "game/actors/human.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(AncientStatueEditor, AncientStatue);

namespace {

constexpr Color kWhite{255, 255, 255, 255};

struct StageRow {
  ObjectKind row;
  const char* key;
};
// The row and key in force at each stage; the finished statue keeps the last one.
constexpr StageRow kStageRows[AncientStatue::kStages] = {
    {ObjectKind::Statue0, "Statue_0 info"},
    {ObjectKind::Statue1, "Statue_1 info"},
    {ObjectKind::Statue2, "Statue_2 info"},
    {ObjectKind::Statue3, "Statue_3 info"},
};

constexpr WorkPlan<AncientStatue> kBuild{.walk = WorkWalk::Carry, .action = "build"};
constexpr WorkPlan<AncientStatue> kCast{
    .queue = WorkQueue::Druids, .action = "cast", .duration = WorkDuration::Cast(), .speedUp = 0};

// Without a goals panel or a fragments goal this is false, so a statue still at stage 0 stays
// locked.
bool FragmentsFound() {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  const Handle<GoalItem> fragments = goals ? goals->GoalOfKind(GoalKind::CollectStatueFragments) : Handle<GoalItem>();
  return fragments && fragments->IsCompleted();
}

}  // namespace

void AncientStatue::Init() {
  for (int32_t i = 0; i < kStages; ++i) {
    const std::string name = "data\\images\\objects\\questitems\\fragmentsofstatue\\Freir_0" + std::to_string(i);
    stagePictures[i] = Animation::MakeFromCString(name.c_str());
  }
  currentPicture = stagePictures[0];
  nextPicture = stagePictures[1];
  stage = 0;
  stageProgress = 0.0f;
  infoKey = String(kStageRows[0].key);
  objectInfo = SheetRow(kStageRows[0].row);
  if (selectionMarker) selectionMarker->big = 1;
  buildDust = ParticlesObject::CreateWithRecord(String("data\\particles\\build_dust.pyro"),
                                                String("Objects\\BuildDust\\Particles"), true);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RepairStatue);
  hasGoal = 1;
  sunshine = ParticlesObject::CreateWithRecord(String("data\\particles\\SunShine.pyro"),
                                               String("Objects\\AncientStatue\\SunShine"), false);
}

// ---- The screen.

void AncientStatue::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), sunshine);
}

void AncientStatue::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), sunshine);
}

void AncientStatue::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// The first picture is used at every stage, so the rectangle does not depend on how far the statue
// has been rebuilt.
void AncientStatue::ApplyPlacement() { PlaceOverPicture(*this, stagePictures[0].Get()); }

// ---- The step and drawing.

void AncientStatue::Update(float dt) {
  // A negative workProgress means that no work is running; the tests below rely on it, so that a
  // job under way is not made clickable again.
  MapObject::Update(dt);
  // Until every fragment is found the statue cannot be worked on.
  if (stage == 0 && workProgress < 0.0f) interactive = acceptsInput = FragmentsFound() ? 1 : 0;
  KeepWithOwner(*buildDust, *this);
  KeepWithOwner(*sunshine, *this);
  // The running test keeps Start from being called again on every step once the statue is
  // finished.
  if (stage == kStages && workProgress < 0.0f && !sunshine->running) sunshine->Start(0.0f);
}

void AncientStatue::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  currentPicture->Draw(batcher, at, kWhite);
  // The current picture stays opaque underneath while the next one fades in over it. At stage 3
  // both are the last picture, so the cast changes nothing in the statue itself.
  if (stage < kStages) nextPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(stageProgress)});
  sunshine->DrawItems(batcher);
}

// ---- The work.

void AncientStatue::OrderWork() {
  if (stage >= kStages) return;
  OrderStandardWork(*this, stage == kCastStage ? kCast : kBuild);
}

void AncientStatue::OnWorkStarted(Handle<Task> /*step*/) {
  StopTakingClicks(*this);
  if (buildDust->running) buildDust->Stop();
  // The stage still has its old value here, so stages 0 to 2 raise dust and the cast at stage 3
  // does not.
  if (stage < kCastStage) buildDust->Start(0.0f);
}

// The returned fraction is what Draw turns into the next picture's alpha.
void AncientStatue::OnWorkProgress(Handle<Task> step) { stageProgress = ReportProgress(*this, *step); }

void AncientStatue::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // This must come before nextPicture is replaced below, or the statue would skip a picture.
  currentPicture = nextPicture;
  stage += 1;
  stageProgress = 0.0f;
  // Undoes the block set when the work started; after the last stage the else branch below shuts
  // clicks off again.
  interactive = acceptsInput = 1;
  if (stage < kStages) {
    // The counter has already moved on: finishing stage 0 makes it 1 and picks picture 2 as next.
    // At stage 3 there is no picture 4, so the index stays at 3.
    nextPicture = stagePictures[stage + 1 < kStages ? stage + 1 : kStages - 1];
    infoKey = String(kStageRows[stage].key);
    objectInfo = SheetRow(kStageRows[stage].row);
    druidJob = stage == kCastStage ? 1 : 0;
  } else {
    druidJob = 0;
    interactive = acceptsInput = highlightsOnHover = 0;
    // Reached once per statue, because OrderWork refuses further work from stage 4 on.
    CountGoal(*this, Handle<GameObject>(Human::LevelMainBuilding()));
  }
  PlayFinishSound(*this);
  buildDust->Stop();
}

}  // namespace Game
