#include <vector>

#include "game/objects/bridge.h"
#include "game/objects/pontoon.h"
#include "game/objects/quest_crate_box.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The lake land, one press a frame: the next stage of a pontoon, a long bridge, a crate; and a tree
// whenever the wood will not pay for a long bridge within reach.
bool CampaignPlayer::PlayLevel35(Game::Level& level) {
  return PlayByPresses(
      level,
      [&] {
        std::vector<Game::MapObject*> targets;
        bool shortOfWood = false;
        for (Game::Pontoon* pontoon : game_test::ObjectsOn<Game::Pontoon>(level)) targets.push_back(pontoon);
        for (Game::Bridge* pier : game_test::ObjectsOn<Game::Bridge>(level)) {
          targets.push_back(pier);
          shortOfWood |= pier->repairProgress == 0.0f && pier->reachable && !pier->affordable;
        }
        for (Game::QuestCrateBox* crate : game_test::ObjectsOn<Game::QuestCrateBox>(level)) targets.push_back(crate);
        for (Game::Tree* tree : game_test::ObjectsOn<Game::Tree>(level)) {
          if (shortOfWood && tree->standing) targets.push_back(tree);
        }
        return targets;
      },
      40000);
}

}  // namespace campaign
