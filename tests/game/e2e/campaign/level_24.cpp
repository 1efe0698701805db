#include "game/objects/bridge.h"
#include "game/objects/shuttle_station.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The fjord in the storm: every bridge, the jetty, every ferry and every pine that can be reached
// is pressed, so that the workers mend their way over the brooks and the jetty, cross on the first
// ferry, mend the two from the east shore and fell the islands' pines.
bool CampaignPlayer::PlayLevel24(Game::Level& level) {
  return PlayByPressesOn<Game::Bridge, Game::ShuttleStation, Game::Tree>(level, 40000);
}

}  // namespace campaign
