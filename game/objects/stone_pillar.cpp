/*
 * Runs a pair of broken pillars that workers repair in a single job. Init picks the pictures and
 * leaves the object locked, Update unlocks it once the earlier goals are done, and OrderWork hands
 * the repair plan to the shared work code, which reports back through OnRepairProgress and
 * OnRepaired. Both pillars take their look from repairFraction, which jumps from 0 to 1 at the
 * end. The second pillar is painted in Draw, while the first is two separate screen objects whose
 * place and opacity are pushed to them on each Update.
 */
#include "game/objects/stone_pillar.h"

#include <algorithm>

#include "engine/files/file_manager.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(StonePillarEditor, StonePillar);

namespace {

#define KQ_PILLARS "data\\images\\objects\\questitems\\StonePillar\\"

struct PillarLook {
  int32_t variant;
  const char* firstBroken;
  const char* secondBroken;
};
constexpr PillarLook kLooks[] = {
    {0, KQ_PILLARS "pillar_first_broken_0", KQ_PILLARS "pillar_second_broken_0"},
    {1, KQ_PILLARS "pillar_first_broken_1", KQ_PILLARS "pillar_second_broken_1"},
    {2, KQ_PILLARS "pillar_first_broken_1", KQ_PILLARS "pillar_second_broken_2"},
    {3, KQ_PILLARS "pillar_first_broken_2", KQ_PILLARS "pillar_second_broken_0"},
};
constexpr const char* kFirstPillar = KQ_PILLARS "pillar_first";
constexpr const char* kSecondPillar = KQ_PILLARS "pillar_second";
constexpr const char* kDust = "data\\particles\\build_dust.pyro";

#undef KQ_PILLARS

// With no onStart callback, the pillar's input is not shut off when the work starts but at the
// first progress step.
constexpr WorkPlan<StonePillar> kRepair{.action = "build",
                                        .onStart = nullptr,
                                        .onProgress = &StonePillar::OnRepairProgress,
                                        .onFinish = &StonePillar::OnRepaired};

// A companion takes neither input nor hover, so the pillar itself stays the object that answers
// the pointer.
Handle<AnimationObject> MakeCompanion(const char* picture, uint8_t opacity) {
  Handle<AnimationObject> made = ::Create<AnimationObject>(String(picture));
  made->layer = StonePillar::kCompanionLayer;
  made->acceptsInput = made->highlightsOnHover = 0;
  made->colour.a = opacity;
  return made;
}

}  // namespace

StonePillar::StonePillar(StonePillarEditor* pillarTemplate) { Init(pillarTemplate); }

void StonePillar::Init(StonePillarEditor* pillarTemplate) {
  if (pillarTemplate) objectTemplate = pillarTemplate;
  // Without a template the pillar gets the look of variant 0.
  const PillarLook& look = VariantRow(kLooks, pillarTemplate ? pillarTemplate->variant : 0, "StonePillar");
  objectInfo = SheetRow(ObjectKind::StonePillar);
  infoKey = String("stone pillar info");
  firstPillarBroken = MakeCompanion(look.firstBroken, 255);
  secondPillarBroken = Animation::MakeFromCString(look.secondBroken);
  firstPillar = MakeCompanion(kFirstPillar, 0);
  secondPillar = Animation::MakeFromCString(kSecondPillar);
  repairFraction = 0.0f;
  dust = ParticlesObject::CreateWithRecord(String(kDust), String("Objects\\StonePillar\\BuildDustSmall"), true);
  if (!fileExists(kDust)) kqLogError("objects", "the stone pillars' dust \"%s\" is missing: their repair raises none", kDust);
  Lock(*this);
  // Update unlocks the pillar only through goalItem, so without a goal here it stays locked.
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RepairStonePillar);
  hasGoal = 1;
}

// ---- The screen.

void StonePillar::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), firstPillar);
  AttachCompanion(screen.Get(), firstPillarBroken);
}

void StonePillar::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), firstPillar);
  DetachCompanion(screen.Get(), firstPillarBroken);
}

void StonePillar::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// Copies the pillar's placement to both companions. Update repeats this, so a changed placement
// reaches them on the next step.
void StonePillar::PlaceFirstPillar() {
  for (AnimationObject* companion : {firstPillar.Get(), firstPillarBroken.Get()}) {
    companion->placement = placement;
    companion->ApplyPlacement();
  }
}

void StonePillar::ApplyPlacement() {
  PlaceFirstPillar();
  // The rectangle is measured from the whole pillars' pictures, not the broken ones, so it does
  // not depend on the variant or on the repair.
  PlaceOverPictures(*this, {firstPillar->animation.Get(), secondPillar.Get()});
}

// ---- The step and drawing.

void StonePillar::Update(float dt) {
  // Unlocked once the goals before its own are done; during the repair this gives the pointer
  // back after each step of the work has taken it.
  if (!interactive && repairFraction == 0.0f && goalItem && goalItem->PrerequisitesCompleted()) Unlock(*this);
  MapObject::Update(dt);
  dust->anchorX = x + width * 0.5f;
  dust->anchorY = y + height * 0.5f;
  const uint8_t whole = repairFraction >= 1.0f ? 255 : 0;
  PlaceFirstPillar();
  firstPillar->colour.a = whole;
  // The two opacities add up to 255, so exactly one of the first pillar's objects is visible.
  firstPillarBroken->colour.a = static_cast<uint8_t>(255 - whole);
}

void StonePillar::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  const uint8_t whole = FractionAlpha(repairFraction);
  if (whole > 0) secondPillar->Draw(batcher, at, Color{255, 255, 255, whole});
  // The broken picture gets the rest of the opacity: with 255 for the whole one nothing is left
  // and this draw is skipped.
  if (whole < 255) secondPillarBroken->Draw(batcher, at, Color{255, 255, 255, static_cast<uint8_t>(255 - whole)});
}

// ---- The repair.

void StonePillar::OrderWork() { OrderStandardWork(*this, kRepair); }

void StonePillar::OnRepairProgress(Handle<Task> /*step*/) {
  interactive = acceptsInput = 0;
  // This callback comes with each step of the work, so the test keeps dust that is already rising
  // from being started over.
  if (!dust->running) dust->Start(0.0f);
}

void StonePillar::OnRepaired(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // From here on Update no longer unlocks the pillar, so the input flags cleared during the work
  // stay cleared.
  repairFraction = 1.0f;
  dust->Stop();
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  PlayFinishSound(*this);
  // The second pillar and the first's two objects switch in this same step.
  firstPillar->colour.a = 255;
  firstPillarBroken->colour.a = 0;
}

}  // namespace Game
