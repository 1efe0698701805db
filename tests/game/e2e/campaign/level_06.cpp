#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel6(Game::Level&) {
  ADD_FAILURE() << "level 6 has no script yet";
  return false;
}

}  // namespace campaign
