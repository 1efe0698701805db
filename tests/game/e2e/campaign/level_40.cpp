#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The high moor: the crystals and the columns are pressed as they take a press (the speeches are
// skipped), until the fourth column ends the beams and Loki flees.
bool CampaignPlayer::PlayLevel40(Game::Level& level) {
  return PlayByPressesOn<Game::Crystal, Game::Column>(level, 30000);
}

}  // namespace campaign
