#include "game/objects/bridge.h"
#include "game/objects/road_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The spiders' wood: the extra worker is called as soon as the bonus bar offers him (the big webs
// take two); every web that can be reached is swept away and the stair up the rock step mended
// once the webs before it are gone, track by track.
bool CampaignPlayer::PlayLevel28(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadObstacle, Game::Bridge>(level, 20000);
}

}  // namespace campaign
