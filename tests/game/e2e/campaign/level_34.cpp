#include "game/objects/bridge.h"
#include "game/objects/broken_tower.h"
#include "game/objects/wall_hole.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The quarry, one press a frame: a broken gate, the dam's big hole, the old keep; the pass opens by
// itself once the flood has drained.
bool CampaignPlayer::PlayLevel34(Game::Level& level) {
  return PlayByPressesOn<Game::Bridge, Game::WallHole, Game::BrokenTower>(level, 20000);
}

}  // namespace campaign
