/*
 * Watches the trees within a range and keeps a goal in step with whether they all stand. The first
 * Update gathers the trees and judges them; later ones look for a fallen tree and call FallBack,
 * which takes this object's share back out of the goal. A druid's cast then regrows the trees and
 * counts again. The flags restored, counted and usable tie this together: the state of the trees,
 * whether the goal holds a share from here, and whether a click may order a cast.
 */
#include "game/objects/forest_restorator.h"

#include <cmath>
#include <utility>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/actors/level_map.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/tree.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(ForestRestoratorEditor, ForestRestorator);

namespace {

constexpr const char* kPicture = "data\\images\\objects\\questitems\\forest_restorator";
constexpr const char* kSnow = "data\\images\\objects\\questitems\\forest_restorator_snow";
constexpr const char* kSparkles = "data\\particles\\bear_food_sparks.pyro";
constexpr const char* kSparklesRecord = "Objects\\ForestRestorator\\Particles";
constexpr Color kWhite{255, 255, 255, 255};

constexpr WorkPlan<ForestRestorator> kCast{.queue = WorkQueue::Druids,
                                           .action = "cast",
                                           .duration = WorkDuration::Cast(),
                                           .speedUp = 0};

// Empty when there is no goals panel, so callers have to test the result.
Handle<GoalItem> RestoreGoal() {
  GoalsPanel* goals = GoalsPanel::OfLevel();
  return goals ? goals->GoalOfKind(GoalKind::RestoreTrees) : Handle<GoalItem>();
}

}  // namespace

ForestRestorator::ForestRestorator() {
  trees.SetGrowStep(16);
  picture = Animation::MakeFromCString(kPicture);
  snowPicture = Animation::MakeFromCString(kSnow);
  objectInfo = SheetRow(ObjectKind::ForestRestorator);
  infoKey = String("forest restorator info");
  druidJob = 1;
  sparkles = ParticlesObject::CreateWithRecord(String(kSparkles), String(kSparklesRecord), false);
  // Off until the first Update has looked at the trees. That cannot happen here, because the range
  // comes from the placement.
  interactive = 0;
  goalItem = RestoreGoal();
  hasGoal = 1;
}

ForestRestorator::~ForestRestorator() { trees.Clear(); }

void ForestRestorator::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  AttachCompanion(screen.Get(), sparkles);
}

void ForestRestorator::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  DetachCompanion(screen.Get(), sparkles);
}

void ForestRestorator::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
  trees.Clear();
}

void ForestRestorator::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

// ---- The trees.

Point ForestRestorator::HotSpotPoint(const GameObject& object) {
  const Point offset = object.GetHotSpotOffset();
  return {object.x + offset.x, object.y + offset.y};
}

void ForestRestorator::CollectTreesInRange() {
  trees.Clear();
  // No placement counts as a range of 0. The list then stays empty, which RefreshRestored takes as
  // restored, and Update makes the object ignore the pointer.
  const float range = placement ? placement->range : 0.0f;
  if (!(range > 0.0f)) {
    // Logged once per object, however often the trees are collected.
    if (!rangeLogged) {
      kqLogError("forest restorator", "a restorator at (%g, %g) has a range of %g: it watches no tree", x, y,
                 static_cast<double>(range));
      rangeLogged = 1;
    }
    return;
  }
  const Point from = HotSpotPoint(*this);
  for (Handle<Tree>& tree : ObjectsOnLevel<Tree>()) {
    const Point at = HotSpotPoint(*tree);
    // Measured between hot spots, with the edge included: at a range of 100, a tree 60 across and
    // 80 down is exactly 100 away and is watched.
    if (std::hypot(at.x - from.x, at.y - from.y) <= range) trees.Append(std::move(tree));
  }
}

void ForestRestorator::RefreshRestored() {
  // Assumed restored until a fallen tree is found. The goal and counted are not touched, so trees
  // that stand from the start earn nothing.
  restored = 1;
  CollectTreesInRange();
  for (const Handle<Tree>& tree : trees) {
    if (!tree->standing) restored = 0;
  }
  if (!sparkles) return;
  if (restored) {
    sparkles->Start(0.0f);
  } else {
    sparkles->Stop();
  }
}

// Withdraws this object's share from the goal once a watched tree has fallen.
void ForestRestorator::FallBack() {
  goalItem = RestoreGoal();
  restored = 0;
  if (sparkles) sparkles->Stop();
  // Remembered before counted is cleared. Both flags must be cleared ahead of the recount below,
  // or this object would count itself again.
  const bool gaveOne = counted != 0;
  counted = 0;
  if (!goalItem) return;
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  // A completed goal is reset and rebuilt from the restorators that still hold: with three counted
  // and one fallen back, it goes to 0 and then to 2. An open goal just loses the one share, if
  // there was one.
  if (goalItem->IsCompleted()) {
    goalItem->ResetProgress();
    for (const Handle<ForestRestorator>& other : ObjectsOnLevel<ForestRestorator>()) {
      if (other->restored && other->counted) goalItem->AddProgress(1, self);
    }
  } else if (gaveOne) {
    goalItem->AddProgress(-1, self);
  }
}

// ---- The step and drawing.

void ForestRestorator::Update(float dt) {
  // Done at the first step rather than in the constructor, as it needs the placement and the trees
  // on the level.
  if (!setUp) {
    RefreshRestored();
    setUp = 1;
  }
  if (restored) {
    // OnWorkFinished sets restored without starting the sparkles, so they come on here after a
    // cast.
    if (sparkles && !sparkles->running) sparkles->Start(0.0f);
    for (const Handle<Tree>& tree : trees) {
      if (tree->standing) continue;
      // One fallen tree is enough. FallBack clears restored, so the share is withdrawn once and
      // not again at every step.
      FallBack();
      break;
    }
  }
  // It takes the pointer to tell what it waits for; a cast only while fallen back and allowed.
  interactive = restored && trees.IsEmpty() ? 0 : 1;
  // Fallen back but not activatable leaves it interactive yet not usable, so a click shows a note
  // instead of ordering a cast.
  usable = !restored && activatable ? 1 : 0;
  if (sparkles) KeepWithOwner(*sparkles, *this);
  MapObject::Update(dt);
}

void ForestRestorator::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  if (picture) picture->Draw(batcher, at, kWhite);
  if (placement && placement->snow && snowPicture) snowPicture->Draw(batcher, at, kWhite);
  if (sparkles) sparkles->DrawItems(batcher);
}

// ---- The cast.

void ForestRestorator::OrderWork() {
  // The refused click still goes through SendWorkers, which shows the hint in this case.
  if (!usable) {
    SendWorkers();
    return;
  }
  OrderStandardWork(*this, kCast);
}

void ForestRestorator::SendWorkers() {
  // A running cast passes to the base class even if usable has changed since it was ordered.
  if (usable || workProgress >= 0.0f) {
    MapObject::SendWorkers();
    return;
  }
  HideHintPanels();
  ShowNoteHint();
}

WString ForestRestorator::HintNote() const {
  if (!gGame) return WString();
  // The two notes match the two states in which a click cannot cast: every tree stands, or casting
  // is not yet allowed. Otherwise the text is empty.
  if (restored && !trees.IsEmpty()) return gGame->stringsInfo.GetText("forest restorator restored info");
  if (!restored && !activatable) return gGame->stringsInfo.GetText("forest restorator held info");
  return WString();
}

void ForestRestorator::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void ForestRestorator::OnWorkProgress(Handle<Task> step) { ReportProgress(*this, *step); }

void ForestRestorator::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Set before the next Update, which checks the trees again: each must be standing by then, or
  // the restorator falls back at once.
  restored = 1;
  for (const Handle<Tree>& tree : trees) tree->Regrow();
  // Refreshed once after the loop, when all the trees have been regrown.
  if (LevelServices* level = CurrentLevel().services) level->RefreshMap();
  AddExperience(kExperience);
  // Marks the share given to the goal below, so that FallBack knows to take it back.
  counted = 1;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
