#include "game/objects/road_web.h"
#include "game/objects/super_spider_nest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The webbed wood, one press a frame: a web, the spiders' nest, a tree, each once it can be
// reached; the extra worker that the big web needs is called as soon as the bonus bar offers him.
bool CampaignPlayer::PlayLevel36(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadWeb, Game::SuperSpiderNest, Game::Tree>(level, 20000);
}

}  // namespace campaign
