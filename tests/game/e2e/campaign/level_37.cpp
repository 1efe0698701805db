#include "game/objects/road_web.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The spiders' hollow, one press a frame: a web or a tree, each once it can be reached; the extra
// worker that the big web needs is called as soon as the bonus bar offers him.
bool CampaignPlayer::PlayLevel37(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadWeb, Game::Tree>(level, 20000);
}

}  // namespace campaign
