#include "game/characters/wardens.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The winter warden's pass: the extra worker is called as soon as the bonus bar offers him (the
// big drift takes two); every drift that can be reached is cleared, west to east; the warden at
// the pass's end is talked to (his comic skipped) and every frozen tree that can be reached is
// felled.
bool CampaignPlayer::PlayLevel27(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadObstacle, Game::WinterWarden, Game::Tree>(level, 20000);
}

}  // namespace campaign
