#include <vector>

#include "game/objects/road_web.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The dusky track: the extra worker is called as soon as the bonus bar offers him (the big webs
// take two hands); every web and every tree in the clearing is pressed as soon as it takes a
// press, each queued for the next free worker, until the webs are cleared and the trees felled.
bool CampaignPlayer::PlayLevel42(Game::Level& level) {
  const auto targets = [&] {
    CallBonuses(level);
    std::vector<Game::MapObject*> found;
    AppendObjectsOf<Game::RoadWeb>(level, found);
    AppendObjectsOf<Game::Tree>(level, found);
    return found;
  };
  return PlayByPresses(level, targets, 20000);
}

}  // namespace campaign
