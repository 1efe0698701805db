#include <vector>

#include "game/objects/broken_tower.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The broken tower: pressed once it can be worked on, and rebuilt by the workers.
bool CampaignPlayer::PlayLevel16(Game::Level& level) {
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::BrokenTower* tower : game_test::ObjectsOn<Game::BrokenTower>(level)) found.push_back(tower);
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, targets, 20000);
  return WonOrReport(level);
}

}  // namespace campaign
