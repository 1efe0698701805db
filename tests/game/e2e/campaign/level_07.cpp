// Level 7, the old forest: the druid warden is asked first, his acorns are dug up as they land, he is
// asked again (which wakes the stones), one tree by each stone is felled and the stone woken, and
// the cole is planted and harvested, whichever takes a click first.
#include <vector>

#include "game/characters/npc_dialog.h"
#include "game/characters/wardens.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/cole.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/magic_acorn.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

bool CampaignPlayer::PlayLevel7(Game::Level& level) {
  Step(2);
  const std::vector<Game::ForestRestorator*> stones = game_test::ObjectsOn<Game::ForestRestorator>(level);
  const std::vector<Game::WardenDruid*> wardens = game_test::ObjectsOn<Game::WardenDruid>(level);
  const std::vector<Game::Cole*> beds = game_test::ObjectsOn<Game::Cole>(level);
  if (stones.size() != 2 || wardens.size() != 1 || beds.size() != 1) {
    ADD_FAILURE() << "level 7 has " << stones.size() << " stones, " << wardens.size() << " druid wardens and "
                  << beds.size() << " cole beds";
    return false;
  }
  // One tree by each stone is felled, once; then the warden, the acorns, the stones and the bed
  // until its cole is in.
  std::vector<Game::MapObject*> once;
  for (const Game::ForestRestorator* stone : stones) {
    if (!stone->trees.IsEmpty()) once.push_back(stone->trees[0].Get());
  }
  std::vector<Game::MapObject*> targets = {wardens[0]};
  for (Game::MagicAcorn* acorn : game_test::ObjectsOn<Game::MagicAcorn>(level)) targets.push_back(acorn);
  targets.insert(targets.end(), stones.begin(), stones.end());
  targets.push_back(beds[0]);
  const Handle<Game::GoalItem> cole = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::CollectCole);
  const auto clickable = [](const Game::MapObject& target) {
    return target.acceptsInput && target.reachable && target.workProgress < 0.0f && target.questPassed;
  };
  for (int frame = 0; frame < 12000 && !Won(level); ++frame) {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
    Game::MapObject* next = nullptr;
    if (!windows.empty()) {
      if (windows[0]->Appear == 1.0f && !windows[0]->closing) ClickOn(*windows[0]->skipButton);
    } else {
      for (auto it = once.begin(); it != once.end() && !next; ++it) {
        if (clickable(**it)) {
          next = *it;
          once.erase(it);
        }
      }
      for (Game::MapObject* target : targets) {
        if (next) break;
        if (target == beds[0] && cole && cole->Progress() > 0) continue;
        if (clickable(*target)) next = target;
      }
    }
    if (next) ClickOn(*next);
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
