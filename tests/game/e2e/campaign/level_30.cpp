#include <vector>

#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/fire.h"
#include "game/objects/rope_bridge.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The storm over the gorge: the extra worker is called as soon as the bonus bar offers him; the
// rope bridges (one stage a press), the big fire (until it is lit for its goal), the crystals and
// the columns are pressed as they take a press (the speeches are skipped), until the fourth column
// ends the beams.
bool CampaignPlayer::PlayLevel30(Game::Level& level) {
  const auto targets = [&] {
    CallBonuses(level);
    std::vector<Game::MapObject*> found;
    for (Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(level)) {
      if (fire->goalItem) found.push_back(fire);
    }
    AppendObjectsOf<Game::RopeBridge>(level, found);
    AppendObjectsOf<Game::Crystal>(level, found);
    AppendObjectsOf<Game::Column>(level, found);
    return found;
  };
  return PlayByPresses(level, targets, 40000);
}

}  // namespace campaign
