#include <vector>

#include "game/objects/fire.h"
#include "game/objects/fire_stone.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The winter level: the camp fire beside the frozen house is lit first, then the druid cools each
// lava stone and the workers carry it off; both stones gone win the level.
bool CampaignPlayer::PlayLevel4(Game::Level& level) {
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(level)) {
      if (!fire->burning) found.push_back(fire);
    }
    for (Game::FireStone* stone : game_test::ObjectsOn<Game::FireStone>(level)) found.push_back(stone);
    std::erase_if(found, [](const Game::MapObject* target) { return !target->affordable || !target->enoughPeople; });
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, targets, 9000);
  return WonOrReport(level);
}

}  // namespace campaign
