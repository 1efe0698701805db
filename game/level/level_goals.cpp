// Game::Level's part in its goals: the restore-settlement rule.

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

}  // namespace Game
