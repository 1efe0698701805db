/*
 * Takes a tree through two casts that share one work plan, with stage choosing what each cast
 * does. OnWorkStarted launches the effects, OnWorkProgress turns the work done into fading flames
 * or a growing crown, and OnWorkFinished counts the goal and moves stage on. Update derives from
 * the crown, the goal item and the work progress whether the tree may be clicked, and keeps the
 * particle effects at the tree. Draw paints those effects itself, between and over the pictures.
 */
#include "game/objects/cave_magic_tree.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/actors/object_selection.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_classes.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(CaveMagicTreeEditor, CaveMagicTree);

namespace {

constexpr const char* kTree = "data\\images\\levels\\level_38\\cave_magic_tree";
constexpr const char* kCrown = "data\\images\\levels\\level_38\\cave_magic_tree_crown";
constexpr const char* kWater = "data\\particles\\tree_water.pyro";
constexpr const char* kSunshine = "data\\particles\\SunShine.pyro";
constexpr const char* kFire = "data\\particles\\fire.pyro";
constexpr const char* kReviveSound = "magic_tree_revive_effect";
constexpr Color kWhite{255, 255, 255, 255};

// Both casts use this plan unchanged; the callbacks tell them apart by stage.
constexpr WorkPlan<CaveMagicTree> kCast{
    .queue = WorkQueue::Druids, .action = "cast", .duration = WorkDuration::Cast(), .speedUp = 0};

// The level's goal of the kind; none when the level has no such goal (the panel holds an item of
// every kind, with a target of 0 for those the level lacks).
Handle<GoalItem> GoalOf(GoalKind kind) {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  Handle<GoalItem> goal = goals ? goals->GoalOfKind(kind) : Handle<GoalItem>();
  return goal && goal->Target() > 0 ? goal : Handle<GoalItem>();
}

}  // namespace

CaveMagicTree::CaveMagicTree() {
  fires.SetGrowStep(16);
  treePicture = Animation::MakeFromCString(kTree);
  crownPicture = Animation::MakeFromCString(kCrown);
  crownAlpha = 0.0f;
  fireStrength = 1.0f;
  stage = 0;
  goalItem = GoalOf(GoalKind::RemoveFireCaveMagicTree);
  hasGoal = 1;
  objectInfo = SheetRow(ObjectKind::CaveMagicTree);
  infoKey = String("cave magic tree info");
  if (selectionMarker) selectionMarker->big = 1;
  druidJob = 1;
  sunshine = ParticlesObject::CreateWithRecord(String(kSunshine), String("Objects\\CaveMagicTree\\SunShine"), false);
  treeWater = ParticlesObject::CreateWithRecord(String(kWater), String("Objects\\CaveMagicTree\\tree_water"), false);
  for (int32_t i = 0; i < kFires; ++i) {
    const std::string record = "Objects\\CaveMagicTree\\fire_" + std::to_string(i);
    Handle<ParticlesObject> fire = ParticlesObject::CreateWithRecord(String(kFire), String(record.c_str()), false);
    fire->Start(0.0f);
    // Needs the Start before it: the flame is run ahead so that it is already burning when first
    // drawn.
    fire->Update(kFireLead);
    fires.Append(std::move(fire));
  }
}

CaveMagicTree::~CaveMagicTree() { fires.Clear(); }

// ---- The screen.

void CaveMagicTree::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), sunshine);
  AttachCompanion(screen.Get(), treeWater);
  for (const Handle<ParticlesObject>& fire : fires) AttachCompanion(screen.Get(), fire);
}

void CaveMagicTree::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), sunshine);
  DetachCompanion(screen.Get(), treeWater);
  for (const Handle<ParticlesObject>& fire : fires) DetachCompanion(screen.Get(), fire);
}

void CaveMagicTree::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void CaveMagicTree::ApplyPlacement() { PlaceOverPicture(*this, treePicture.Get()); }

// ---- The step and drawing.

void CaveMagicTree::Update(float dt) {
  MapObject::Update(dt);
  // The exact comparison with 0 holds through the whole first stage and the wait after it, since
  // only the second cast writes crownAlpha. That cast ends by setting it to 1, which closes the
  // tree for good. Between the casts workProgress is -1, so the tree opens again as soon as the
  // new goal's prerequisites are done.
  interactive = crownAlpha == 0.0f && goalItem && goalItem->PrerequisitesCompleted() && workProgress <= 0.0f ? 1 : 0;
  // Input is withdrawn in the same step in which the tree stops being interactive; the opposite
  // case is not handled here.
  if (!interactive) acceptsInput = 0;
  if (sunshine) KeepWithOwner(*sunshine, *this);
  if (treeWater) KeepWithOwner(*treeWater, *this);
  // The second bound protects kFireSizes, which has just kFires entries.
  for (int32_t i = 0; i < fires.Count() && i < kFires; ++i) {
    KeepWithOwner(*fires[i], *this);
    fires[i]->ownPlacement.Size = kFireSizes[i];
  }
}

void CaveMagicTree::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  if (treePicture) treePicture->Draw(batcher, at, kWhite);
  if (crownPicture) crownPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(crownAlpha)});
  if (sunshine) sunshine->DrawItems(batcher);
  // The flames fade through the batcher's tint, which scales whatever tint was already set. With
  // the cast three quarters done, fireStrength is 0.25 and they are drawn at a quarter of their
  // alpha. The old tint has to be put back before the water, or the water and later drawing would
  // fade too.
  const Color kept = batcher.tint;
  batcher.tint = Color::ScaleAlpha(kept, std::clamp(fireStrength, 0.0f, 1.0f));
  for (const Handle<ParticlesObject>& fire : fires) fire->DrawItems(batcher);
  batcher.tint = kept;
  if (treeWater) treeWater->DrawItems(batcher);
}

// ---- The casts.

void CaveMagicTree::OrderWork() { OrderStandardWork(*this, kCast); }

void CaveMagicTree::OnWorkStarted(Handle<Task> /*step*/) {
  StopTakingClicks(*this);
  if (stage == 0) {
    if (treeWater) treeWater->Start(0.0f);
    return;
  }
  if (sunshine) sunshine->Start(0.0f);
  if (const SecondRef<SoundEffect> sound = GetSound(kReviveSound)) sound->Play(false);
}

void CaveMagicTree::OnWorkProgress(Handle<Task> step) {
  // The fraction drives the flames down in the first cast and the crown up in the second, so both
  // changes last exactly as long as the cast.
  const float done = ReportProgress(*this, *step);
  if (stage == 0) {
    fireStrength = 1.0f - done;
  } else {
    crownAlpha = done;
  }
}

void CaveMagicTree::OnWorkFinished(Handle<Task> /*step*/) {
  // Update treats a value of 0 or less as no cast running, so this lets the tree open for the
  // second cast.
  workProgress = -1.0f;
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  if (stage == 0) {
    fireStrength = 0.0f;
    for (const Handle<ParticlesObject>& fire : fires) fire->Stop();
    if (treeWater) treeWater->Stop();
    if (goalItem) {
      // The progress must be added before goalItem is replaced, or it would go to the restoring
      // goal. If the level lacks that goal, GoalOf gives none and the tree stays closed after the
      // fire.
      goalItem->AddProgress(1, self);
      goalItem = GoalOf(GoalKind::RestoreCaveMagicTree);
    }
  } else {
    crownAlpha = 1.0f;
    CountGoal(*this, self);
  }
  // Comes last because the branches above must still see the stage of the cast that has just
  // ended.
  ++stage;
}

}  // namespace Game
