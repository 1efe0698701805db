#include <vector>

#include "game/buildings/fishing_net.h"
#include "game/objects/bridge.h"
#include "game/objects/quest_chest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The delta, one press a frame: a long bridge, then a tree on the islands as it comes within
// reach, a net as it fills and the chest on the last island.
bool CampaignPlayer::PlayLevel31(Game::Level& level) {
  return PlayByPresses(
      level,
      [&] {
        std::vector<Game::MapObject*> targets;
        for (Game::Bridge* pier : game_test::ObjectsOn<Game::Bridge>(level)) targets.push_back(pier);
        for (Game::Tree* tree : game_test::ObjectsOn<Game::Tree>(level)) targets.push_back(tree);
        for (Game::FishingNet* net : game_test::ObjectsOn<Game::FishingNet>(level)) targets.push_back(net);
        for (Game::QuestChest* chest : game_test::ObjectsOn<Game::QuestChest>(level)) targets.push_back(chest);
        return targets;
      },
      12000);
}

}  // namespace campaign
