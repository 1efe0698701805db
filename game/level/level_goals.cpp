// Game::Level's part in its goals: the restore-settlement rule and the buildings that the
// demolition mode keeps standing for an open goal.

#include <algorithm>
#include <array>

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

// The four resources' amounts, food, wood, stone and silver, to be gone through in turn.
std::array<int32_t, 4> Each(const ResourceAmounts& a) { return {a.food, a.wood, a.stone, a.silver}; }

// Which resources the object's work asks for at all: its work and collect rows, its next upgrade.
std::array<bool, 4> AskedFor(const MapObject& object) {
  std::array<bool, 4> asked{};
  const auto add = [&asked](const ResourceAmounts& cost) {
    const std::array<int32_t, 4> amounts = Each(cost);
    for (size_t r = 0; r < asked.size(); ++r) asked[r] = asked[r] || amounts[r] > 0;
  };
  if (object.objectInfo) {
    add(object.objectInfo->Cost(CostKind::Work));
    add(object.objectInfo->Cost(CostKind::Collect));
  }
  if (object.upgradeInfo) add(object.upgradeInfo->Cost(CostKind::Work));
  return asked;
}

}  // namespace

bool Level::OnlySourceForAGoal(const MapObject& building, GoalsPanel& panel) {
  const std::array<int32_t, 4> madeOf = Each(building.objectInfo ? building.objectInfo->Profit() : ResourceAmounts{});
  if (std::none_of(madeOf.begin(), madeOf.end(), [](int32_t n) { return n > 0; })) return false;
  std::array<bool, 4> wanted{};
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
      const std::array<bool, 4> asked = AskedFor(*served);
      for (size_t r = 0; r < wanted.size(); ++r) {
        if (madeOf[r] > 0 && asked[r]) wanted[r] = any = true;
      }
    }
  }
  if (!any) return false;
  for (const Handle<GameObject>& object : objects) {
    const auto* other = dynamic_cast<const MapObject*>(object.Get());
    if (!other || other == &building || !other->isBuilding || !other->objectInfo || Leaving(*other)) continue;
    const std::array<int32_t, 4> also = Each(other->objectInfo->Profit());
    for (size_t r = 0; r < wanted.size(); ++r) {
      if (also[r] > 0) wanted[r] = false;
    }
  }
  return std::find(wanted.begin(), wanted.end(), true) != wanted.end();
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
