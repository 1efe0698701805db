#include "game/characters/vendor.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/totem.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The vendor's road: every tangle of cave roots that can be reached is cleared, west to east
// through the passage; beyond it the druid is sent to light the fire totem and the vendor is
// talked to (his comic skipped), whichever can be reached first.
bool CampaignPlayer::PlayLevel26(Game::Level& level) {
  return PlayByPressesOn<Game::RoadObstacle, Game::Totem, Game::Vendor>(level, 20000);
}

}  // namespace campaign
