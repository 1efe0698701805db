#include <vector>

#include "game/characters/loki39.h"
#include "game/objects/road_woods.h"
#include "game/objects/spider_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// Loki and the staff: each comic (Mad's two, the druid's) closed by its "skip" button
// once shown; the giant spider on the road pressed at once, for the druid to drive away; once Loki
// stands in the rock pocket with the staff, the fallen tree that closes the pocket is
// pressed and cleared.
bool CampaignPlayer::PlayLevel19(Game::Level& level) {
  const auto lokiInPocket = [&] {
    for (Game::Loki39* loki : game_test::ObjectsOn<Game::Loki39>(level)) {
      if (loki->current.Get() == loki->idleWithStaff.Get() && loki->alpha == 1.0f) return true;
    }
    return false;
  };
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::SpiderObstacle* spider : game_test::ObjectsOn<Game::SpiderObstacle>(level)) found.push_back(spider);
    if (!lokiInPocket()) return found;
    for (Game::RoadWoods* woods : game_test::ObjectsOn<Game::RoadWoods>(level)) found.push_back(woods);
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, targets, 30000);
  return WonOrReport(level);
}

}  // namespace campaign
