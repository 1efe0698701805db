#include <vector>

#include "game/buildings/fishing_net.h"
#include "game/objects/quest_present.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The frozen lake, one press a frame: a present in the snow, a net once it is full.
bool CampaignPlayer::PlayLevel43(Game::Level& level) {
  return PlayByPresses(
      level,
      [&] {
        std::vector<Game::MapObject*> targets;
        for (Game::QuestPresent* present : game_test::ObjectsOn<Game::QuestPresent>(level)) targets.push_back(present);
        for (Game::FishingNet* net : game_test::ObjectsOn<Game::FishingNet>(level)) targets.push_back(net);
        return targets;
      },
      12000);
}

}  // namespace campaign
