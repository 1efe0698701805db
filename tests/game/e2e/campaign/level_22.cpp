#include "game/objects/bridge.h"
#include "game/objects/road_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The thaw: the extra worker is called as soon as the bonus bar offers him, and every bridge and
// every obstacle that takes a press is pressed.
bool CampaignPlayer::PlayLevel22(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadObstacle, Game::Bridge>(level, 30000);
}

}  // namespace campaign
