#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel3(Game::Level&) {
  ADD_FAILURE() << "level 3 has no script yet";
  return false;
}

}  // namespace campaign
