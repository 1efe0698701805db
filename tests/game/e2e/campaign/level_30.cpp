#include "game/objects/rope_bridge.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The storm over the gorge: the extra worker is called as soon as the bonus bar offers him; the
// rope bridges (one stage a press), the big fire (until it is lit for its goal), the crystals and
// the columns are pressed as they take a press (the speeches are skipped), until the fourth column
// ends the beams.
bool CampaignPlayer::PlayLevel30(Game::Level& level) {
  return PlayBeamsLevel(level, AppendObjectsOf<Game::RopeBridge>, 40000);
}

}  // namespace campaign
