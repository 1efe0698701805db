// Level 7, the old forest: the druid warden is asked first, his acorns are dug up as they land, he is
// asked again (which wakes the stones), one tree by each stone is felled and the stone woken, and
// the cole is planted and harvested, whichever takes a click first.
#include <set>
#include <vector>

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
  const std::vector<Game::MagicAcorn*> acorns = game_test::ObjectsOn<Game::MagicAcorn>(level);
  const std::vector<Game::Cole*> beds = game_test::ObjectsOn<Game::Cole>(level);
  if (stones.size() != 2 || wardens.size() != 1 || beds.size() != 1) {
    ADD_FAILURE() << "level 7 has " << stones.size() << " stones, " << wardens.size() << " druid wardens and "
                  << beds.size() << " cole beds";
    return false;
  }
  const Handle<Game::GoalItem> cole = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::CollectCole);
  // One tree by each stone is felled, once (it stands again when its stone is woken).
  std::vector<Game::Tree*> toFell;
  for (const Game::ForestRestorator* stone : stones) {
    if (!stone->trees.IsEmpty()) toFell.push_back(stone->trees[0].Get());
  }
  std::set<const Game::Tree*> felled;
  const auto done = [&] {
    for (const Game::Tree* tree : toFell) {
      if (!tree->standing) felled.insert(tree);
    }
    return Won(level);
  };
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::Tree* tree : toFell) {
      if (!felled.contains(tree)) found.push_back(tree);
    }
    found.push_back(wardens[0]);
    found.insert(found.end(), acorns.begin(), acorns.end());
    for (Game::ForestRestorator* stone : stones) {
      if (stone->usable) found.push_back(stone);  // asleep it takes the pointer only to say why
    }
    if (!cole || cole->Progress() == 0) found.push_back(beds[0]);
    return found;
  };
  return PlayQuests(level, done, targets, 12000);
}

}  // namespace campaign
