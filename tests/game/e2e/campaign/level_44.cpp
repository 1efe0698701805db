#include <vector>

#include "game/objects/bear_feeder.h"
#include "game/objects/road_snow.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The white bear's den, one press a frame: the extra worker called as soon as the bonus bar offers
// him (the big drift takes two), the drifts cleared, the trough filled (again whenever it is empty)
// until the bear has eaten its fill, the winter trees felled.
bool CampaignPlayer::PlayLevel44(Game::Level& level) {
  const auto targets = [&] {
    CallBonuses(level);
    std::vector<Game::MapObject*> found;
    AppendObjectsOf<Game::RoadSnow>(level, found);
    AppendObjectsOf<Game::BearFeeder>(level, found);
    AppendObjectsOf<Game::Tree>(level, found);
    return found;
  };
  return PlayByPresses(level, targets, 30000);
}

}  // namespace campaign
