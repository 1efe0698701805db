#include "game/objects/road_web.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The dusky track: the extra worker is called as soon as the bonus bar offers him (the big webs
// take two hands); every web and every tree in the clearing is pressed as soon as it takes a
// press, each queued for the next free worker, until the webs are cleared and the trees felled.
bool CampaignPlayer::PlayLevel42(Game::Level& level) {
  return PlayByPressesWithBonusesOn<Game::RoadWeb, Game::Tree>(level, 20000);
}

}  // namespace campaign
