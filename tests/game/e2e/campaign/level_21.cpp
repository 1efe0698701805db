#include "game/objects/bridge.h"
#include "game/objects/road_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The frozen spring: every stone bridge and every stone on the road that can be reached is
// pressed at once, so that the workers mend their way round the spring both ways.
bool CampaignPlayer::PlayLevel21(Game::Level& level) {
  return PlayByPressesOn<Game::Bridge, Game::RoadObstacle>(level, 20000);
}

}  // namespace campaign
