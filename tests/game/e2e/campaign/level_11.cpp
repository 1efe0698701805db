#include <vector>

#include "game/objects/bridge.h"
#include "game/objects/pontoon.h"
#include "game/objects/quest_item.h"
#include "game/objects/rope_bridge.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The river crossings: first what the river washed up by the main building (two chests, the crate,
// the pick), then each crossing in the order a player mends them (the bridge, the pontoon, the rope
// bridge, then the stair and the fence beyond the river), the first that can be reached, takes a
// click and has no work under way, whenever the workers are idle.
bool CampaignPlayer::PlayLevel11(Game::Level& level) {
  const auto inOrder = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::QuestItem* item : game_test::ObjectsOn<Game::QuestItem>(level)) found.push_back(item);
    const std::vector<Game::Bridge*> bridges = game_test::ObjectsOn<Game::Bridge>(level);  // bridge, stair, fence
    if (!bridges.empty()) found.push_back(bridges[0]);
    for (Game::Pontoon* pontoon : game_test::ObjectsOn<Game::Pontoon>(level)) found.push_back(pontoon);
    for (Game::RopeBridge* rope : game_test::ObjectsOn<Game::RopeBridge>(level)) found.push_back(rope);
    for (size_t i = 1; i < bridges.size(); ++i) found.push_back(bridges[i]);
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, inOrder, 20000);
  return WonOrReport(level);
}

}  // namespace campaign
