#include "game/buildings/fishing_net.h"
#include "game/objects/bridge.h"
#include "game/objects/quest_chest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The delta, one press a frame: a long bridge, then a tree on the islands as it comes within
// reach, a net as it fills and the chest on the last island.
bool CampaignPlayer::PlayLevel31(Game::Level& level) {
  return PlayByPressesOn<Game::Bridge, Game::Tree, Game::FishingNet, Game::QuestChest>(level, 12000);
}

}  // namespace campaign
