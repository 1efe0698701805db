#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel2(Game::Level&) {
  ADD_FAILURE() << "level 2 has no script yet";
  return false;
}

}  // namespace campaign
