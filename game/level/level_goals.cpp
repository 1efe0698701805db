// Game::Level's part in its goals: the restore-settlement rule and the buildings that the
// demolition mode keeps standing for an open goal.

#include <algorithm>
#include <iterator>

#include "game/actors/building_view.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"

namespace Game {

void Level::UpdateRestoreSettlementGoal() {
  HudServices* hud = Hud();
  GoalsPanel* panel = hud ? hud->Goals() : nullptr;
  if (!panel) return;
  const Handle<GoalItem> goal = panel->GoalOfKind(GoalKind::RestoreSettlement);
  for (int32_t i = 0; i < objects.Count(); ++i) {
    const auto* view = dynamic_cast<const GoalTargetView*>(objects[i].Get());
    if (!view) continue;
    const GoalTargetFacts facts = view->GoalFacts();
    if (facts.role == GoalRole::Lot && (facts.free || facts.broken)) {
      goal->ResetProgress();
      return;
    }
  }
  // The level has no place to give; whether that completes the goal is the goal's business.
  goal->AddProgress(goal->Target(), Handle<GameObject>());
}

namespace {

// The first row of the building's kind, which a new one of its kind would be put up for; the
// building's own row for a kind the goals do not tell apart.
const ObjectInfo* FirstRowOf(const MapObject& building, const GoalTargetFacts& facts) {
  if (!gGame) return building.objectInfo;
  switch (facts.role) {
    case GoalRole::House:
      return &gGame->objectsInfo[static_cast<ObjectKind>(static_cast<int32_t>(ObjectKind::House1) + facts.index)];
    case GoalRole::Production:
      return &gGame->objectsInfo[static_cast<ObjectKind>(static_cast<int32_t>(ObjectKind::FoodFactory1) + facts.index)];
    case GoalRole::DruidHut:
      return &gGame->objectsInfo[ObjectKind::DruidHut];
    default:
      return building.objectInfo;
  }
}

// A goal of the level that is not met yet. Its prerequisites may still be open: it is no less the
// level's for that.
bool Unmet(GoalItem& goal) { return goal.Target() > 0 && !goal.IsCompleted(); }

// Goals that a demolition serves or that any building on a lot serves.
bool AsksForDemolitionOrALot(int32_t kind) {
  const auto at = [kind](GoalKind k) { return static_cast<int32_t>(k) == kind; };
  return (kind >= static_cast<int32_t>(GoalKind::DestroyHouse1) &&
          kind <= static_cast<int32_t>(GoalKind::DestroyStoneFactory2)) ||
         at(GoalKind::RestoreSettlement);
}

// Gone, or going: taken off the screen, being pulled down, or a construction no worker has begun,
// which a withdrawal gives up.
bool Leaving(const GameObject& object) {
  const auto* view = dynamic_cast<const BuildingView*>(&object);
  return object.removeRequested ||
         (view && (view->IsBeingDemolished() || (!view->IsBroken() && view->BuildProgress() == 0.0f)));
}

// What the object's work still asks of the stock at most: its work and collect rows, and its
// next upgrade.
ResourceAmounts WorkCosts(const MapObject& object) {
  ResourceAmounts most;
  const auto raise = [&most](const ResourceAmounts& c) {
    most = {std::max(most.food, c.food), std::max(most.wood, c.wood), std::max(most.stone, c.stone),
            std::max(most.silver, c.silver)};
  };
  if (object.objectInfo) {
    raise(object.objectInfo->Cost(CostKind::Work));
    raise(object.objectInfo->Cost(CostKind::Collect));
  }
  if (object.upgradeInfo) raise(object.upgradeInfo->Cost(CostKind::Work));
  return most;
}

}  // namespace

bool Level::OnlySourceForAGoal(const MapObject& building, GoalsPanel& panel) {
  const ResourceAmounts made = building.objectInfo ? building.objectInfo->Profit() : ResourceAmounts{};
  const int32_t madeOf[] = {made.food, made.wood, made.stone, made.silver};
  if (std::none_of(std::begin(madeOf), std::end(madeOf), [](int32_t n) { return n > 0; })) return false;
  bool wanted[4] = {};
  bool any = false;
  for (const Handle<GoalItem>& goal : panel.items) {
    if (!goal || !Unmet(*goal)) continue;
    if (AsksForDemolitionOrALot(goal->kind)) {
      if (goal->Serves(building)) return false;  // pulling it down is what a goal asks
      continue;
    }
    for (const Handle<GameObject>& object : objects) {
      const auto* served = dynamic_cast<const MapObject*>(object.Get());
      if (!served || served == &building || Leaving(*served) || !goal->Serves(*served)) continue;
      const ResourceAmounts c = WorkCosts(*served);
      const int32_t asked[] = {c.food, c.wood, c.stone, c.silver};
      for (int32_t r = 0; r < 4; ++r) {
        if (madeOf[r] > 0 && asked[r] > 0) wanted[r] = any = true;
      }
    }
  }
  if (!any) return false;
  for (const Handle<GameObject>& object : objects) {
    const auto* other = dynamic_cast<const MapObject*>(object.Get());
    if (!other || other == &building || !other->isBuilding || !other->objectInfo || Leaving(*other)) continue;
    const ResourceAmounts p = other->objectInfo->Profit();
    const int32_t also[] = {p.food, p.wood, p.stone, p.silver};
    for (int32_t r = 0; r < 4; ++r) {
      if (also[r] > 0) wanted[r] = false;
    }
  }
  return wanted[0] || wanted[1] || wanted[2] || wanted[3];
}

bool Level::KeepsFromDemolition(const MapObject& building) {
  HudServices* hud = Hud();
  GoalsPanel* panel = hud ? hud->Goals() : nullptr;
  if (won || !panel || !building.isBuilding || !gGame || levelIndex < 0 || levelIndex >= gGame->levelsInfo.Count()) {
    return false;
  }
  const auto* view = dynamic_cast<const GoalTargetView*>(&building);
  const GoalTargetFacts facts = view ? view->GoalFacts() : GoalTargetFacts{GoalRole::Building};
  const ObjectInfo* row = FirstRowOf(building, facts);
  const int32_t workforce = mainBuilding ? gGame->levelsInfo.At(levelIndex).maxMainBuildingLevel : 0;
  if (row && row->peopelsCost <= workforce) return false;  // another can be put up in its place

  for (const Handle<GoalItem>& goal : panel->items) {
    if (!goal || AsksForDemolitionOrALot(goal->kind) || !Unmet(*goal) || !goal->Serves(building)) continue;
    bool another = false;
    for (const Handle<GameObject>& object : objects) {
      if (object && object.Get() != &building && !Leaving(*object) && goal->Serves(*object)) another = true;
    }
    if (!another) return true;
  }
  if (OnlySourceForAGoal(building, *panel)) return true;

  if (facts.role != GoalRole::DruidHut || druidHuts.Count() != 1 || druidHuts[0].Get() != &building) return false;
  for (const Handle<GameObject>& object : objects) {
    const auto* job = dynamic_cast<const MapObject*>(object.Get());
    if (!job || !job->druidJob || job->removeRequested) continue;
    // Its work counts for an open goal, or is still offered (a goal's once more, or a way to one).
    if ((job->goalItem && Unmet(*job->goalItem)) || job->interactive) return true;
  }
  return false;
}

}  // namespace Game
