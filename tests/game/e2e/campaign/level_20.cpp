#include <vector>

#include "game/objects/bridge.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/fire.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The last stand: the extra worker is called as soon as the bonus bar offers him; the bridges, the
// big fire (until it is lit for its goal), the crystals and the columns are pressed as they take a
// press (the speeches are skipped), until the fourth column ends the beams.
bool CampaignPlayer::PlayLevel20(Game::Level& level) {
  return PlayBeamsLevel(level, AppendObjectsOf<Game::Bridge>, 40000);
}

bool CampaignPlayer::PlayBeamsLevel(Game::Level& level,
                                    void (*appendCrossings)(Game::Level&, std::vector<Game::MapObject*>&),
                                    int32_t limit) {
  const auto targets = [&] {
    CallBonuses(level);
    std::vector<Game::MapObject*> found;
    for (Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(level)) {
      if (fire->goalItem) found.push_back(fire);
    }
    appendCrossings(level, found);
    AppendObjectsOf<Game::Crystal>(level, found);
    AppendObjectsOf<Game::Column>(level, found);
    return found;
  };
  return PlayByPresses(level, targets, limit);
}

}  // namespace campaign
