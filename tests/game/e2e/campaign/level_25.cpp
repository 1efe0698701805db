#include "game/objects/bear_feeder.h"
#include "game/objects/bear_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The bears' valley: the polar bears in the passes are fed first (the troughs take no press
// before), then every trough that takes a press is filled, again whenever it is empty, until the
// bears have eaten their fill.
bool CampaignPlayer::PlayLevel25(Game::Level& level) {
  return PlayByPressesOn<Game::BearObstacle, Game::BearFeeder>(level, 30000);
}

}  // namespace campaign
