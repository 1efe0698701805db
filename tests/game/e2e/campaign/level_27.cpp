#include <vector>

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
  const auto targets = [&] {
    CallBonuses(level);
    std::vector<Game::MapObject*> found;
    AppendObjectsOf<Game::RoadObstacle>(level, found);
    AppendObjectsOf<Game::WinterWarden>(level, found);
    AppendObjectsOf<Game::Tree>(level, found);
    return found;
  };
  return PlayByPresses(level, targets, 20000);
}

}  // namespace campaign
