#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel19(Game::Level&) {
  ADD_FAILURE() << "level 19 has no script yet";
  return false;
}

}  // namespace campaign
