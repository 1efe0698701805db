#include <vector>

#include "game/app/goal_kind.h"
#include "game/characters/npc_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/stone_fall.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The chapter's end: the druid's speech, when his beam first gives way, is skipped; then the
// crystals are picked and the columns set, whichever takes a press first, without waiting for the
// workers. Fallen stones take four workers each, so they are cleared only while the level's goal
// of cleared roads is open or while one of them cuts a crystal or a column off; the fourth column
// ends both beams and wins.
bool CampaignPlayer::PlayLevel8(Game::Level& level) {
  const auto takesPress = [](const Game::MapObject& target) {
    return target.acceptsInput && target.reachable && target.workProgress < 0.0f && target.questPassed;
  };
  const Handle<Game::GoalItem> roads = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::RoadWoods);
  for (int32_t frame = 0; frame < 12000 && !Won(level); ++frame) {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
    std::vector<Game::MapObject*> targets;
    if (windows.empty()) {
      for (Game::Crystal* crystal : game_test::ObjectsOn<Game::Crystal>(level)) targets.push_back(crystal);
      for (Game::Column* column : game_test::ObjectsOn<Game::Column>(level)) targets.push_back(column);
      bool cutOff = false;
      for (const Game::MapObject* target : targets) cutOff = cutOff || (target->acceptsInput && !target->reachable);
      if (cutOff || (roads && !roads->IsCompleted())) {
        for (Game::StoneFall* stone : game_test::ObjectsOn<Game::StoneFall>(level)) targets.push_back(stone);
      }
      std::erase_if(targets, [&](const Game::MapObject* target) { return !takesPress(*target); });
    }
    if (!windows.empty() && windows[0]->Appear == 1.0f && !windows[0]->closing) {
      ClickOn(*windows[0]->skipButton);
    } else if (!targets.empty()) {
      ClickOn(*targets[0]);
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return WonOrReport(level);
}

}  // namespace campaign
