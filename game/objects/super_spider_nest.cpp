/*
 * Brings hidden spiders back to their road until workers clear the nest. Update gathers the
 * spiders of the nest's placement order and passes those whose timer has run out to TryRespawn,
 * which tests each on the level map and either calls Appear or puts it off. The clearing callbacks
 * lower alpha, which is both the opacity and the state: spiders return only at exactly 1, and at 0
 * the nest no longer covers the lots below it.
 */
#include "game/objects/super_spider_nest.h"

#include <algorithm>
#include <utility>

#include "game/actors/level_map.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/super_spider.h"
#include "game/objects/ways_at_stake.h"
#include "game/objects/work_order.h"
#include "runtime/color.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(SuperSpiderNestEditor, SuperSpiderNest);

namespace {

constexpr WorkPlan<SuperSpiderNest> kClearing{.onProgress = &SuperSpiderNest::OnClearProgress,
                                              .onFinish = &SuperSpiderNest::OnCleared};

}  // namespace

SuperSpiderNest::SuperSpiderNest() {
  spiders.SetGrowStep(16);
  Init();
}

void SuperSpiderNest::Init() {
  objectInfo = SheetRow(ObjectKind::SuperSpiderNest);
  infoKey = String(kInfoKey);
  picture = OptionalPicture(String(kPicture), 0);
  if (!picture) kqLogError("spiders", "super spider nest: no picture \"%s\"; it draws nothing", kPicture);
  alpha = 1.0f;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RemoveSpiderNest);
  hasGoal = 1;
  if (selectionMarker) selectionMarker->big = 1;
}

void SuperSpiderNest::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
  spiders.Clear();
}

void SuperSpiderNest::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, picture.Get()); }

void SuperSpiderNest::Update(float dt) {
  if (spiders.IsEmpty()) {
    // The search is repeated on each update while the list is empty; once it has found any spider,
    // later ones are not added.
    if (const GameScreen* level = LevelScreen()) spiders = PartnersByOrder<SuperSpider>(*level, PlacementOrder(*this));
  }
  MapObject::Update(dt);
  // An ordered job stops the returns before alpha has moved, and after the clearing, when
  // workProgress is back at -1, alpha still stops them.
  if (alpha != 1.0f || workProgress >= 0.0f) return;
  for (int32_t i = 0; i < spiders.Count(); ++i) {
    // Only hidden ones: a present spider's timer stands at 0 from its creation.
    SuperSpider& spider = *spiders[i];
    if (spider.IsHidden() && spider.respawnTimer <= 0.0f) TryRespawn(spider);
  }
}

// Tests the return by really blocking the spider's cells on the map. A refusal must put the hidden
// cells back and refresh again, or an invisible spider would go on blocking the road.
bool SuperSpiderNest::TryRespawn(SuperSpider& spider) {
  const LevelContext level = CurrentLevel();
  if (!level.map || !level.screen) return false;
  const WaysAtStake stake = WaysAtStake::On(*level.screen);
  spider.variant = SuperSpider::kPresentCells;
  level.map->Refresh(true, true);
  if (!stake.SparedOn(*level.map)) {
    // The spider's own Update counts this down, so a refused return costs one map test every 3 s
    // instead of one per update.
    spider.respawnTimer = SuperSpider::kRetryDelay;
    spider.variant = SuperSpider::kHiddenCells;
    level.map->Refresh(true, true);
    return false;
  }
  spider.Appear();
  return true;
}

void SuperSpiderNest::Draw(QuadBatcher& batcher) {
  if (picture) picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FractionAlpha(alpha)});
}

// ---- The clearing.

void SuperSpiderNest::OrderWork() { OrderStandardWork(*this, kClearing); }

void SuperSpiderNest::OnWorkStarted(Handle<Task> /*step*/) { highlightsOnHover = interactive = 0; }

void SuperSpiderNest::OnClearProgress(Handle<Task> step) {
  // A progress of 0.25 leaves the nest at an opacity of 0.75.
  alpha = std::clamp(1.0f - ReportProgress(*this, *step), 0.0f, 1.0f);
}

void SuperSpiderNest::OnCleared(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  alpha = 0.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  SetBlockedCells(*this, kClearedCells);
  // Must come after alpha is 0: CoversNow reads it, and the lots under the nest would otherwise
  // still count as covered.
  if (Level* level = Level::Played()) level->UpdateBuildPlaces();
}

}  // namespace Game
