#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

bool CampaignPlayer::PlayLevel44(Game::Level& level) { return WonOrReport(level); }

}  // namespace campaign
