#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel14(Game::Level&) {
  ADD_FAILURE() << "level 14 has no script yet";
  return false;
}

}  // namespace campaign
