#include <vector>

#include "game/objects/broken_tower.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The broken tower: pressed once it can be worked on, and rebuilt by the workers.
bool CampaignPlayer::PlayLevel16(Game::Level& level) {
  for (int32_t frame = 0; frame < 20000 && !Won(level); ++frame) {
    for (Game::BrokenTower* tower : game_test::ObjectsOn<Game::BrokenTower>(level)) {
      if (tower->acceptsInput && tower->reachable && tower->workProgress < 0.0f) ClickOn(*tower);
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  if (!Won(level)) ADD_FAILURE() << "level 16 was not won; the level time is " << level.levelTime;
  return Won(level);
}

}  // namespace campaign
