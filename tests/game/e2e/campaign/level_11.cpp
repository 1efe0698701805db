#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel11(Game::Level&) {
  ADD_FAILURE() << "level 11 has no script yet";
  return false;
}

}  // namespace campaign
