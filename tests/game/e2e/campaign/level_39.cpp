#include "game/objects/road_web.h"
#include "game/objects/road_woods.h"
#include "game/objects/spider_obstacle.h"
#include "game/objects/super_spider.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The root cave, one press a frame: the extra worker called as soon as the bonus bar offers
// him (the big web takes two), the roots cleared, the giant spider and the one that comes back
// driven off by the druid, the big web torn down.
bool CampaignPlayer::PlayLevel39(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadWoods, Game::SpiderObstacle, Game::SuperSpider, Game::RoadWeb>(
      level, 20000);
}

}  // namespace campaign
