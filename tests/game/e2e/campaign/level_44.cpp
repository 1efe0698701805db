#include "game/objects/bear_feeder.h"
#include "game/objects/road_snow.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The white bear's den, one press a frame: the extra worker called as soon as the bonus bar offers
// him (the big drift takes two), the drifts cleared, the trough filled (again whenever it is empty)
// until the bear has eaten its fill, the winter trees felled.
bool CampaignPlayer::PlayLevel44(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadSnow, Game::BearFeeder, Game::Tree>(level, 30000);
}

}  // namespace campaign
