#include <vector>

#include "game/objects/bridge.h"
#include "game/objects/broken_tower.h"
#include "game/objects/wall_hole.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The quarry, one press a frame: a broken gate, the dam's big hole, the old keep; the pass opens by
// itself once the flood has drained.
bool CampaignPlayer::PlayLevel34(Game::Level& level) {
  return PlayByPresses(
      level,
      [&] {
        std::vector<Game::MapObject*> targets;
        for (Game::Bridge* gate : game_test::ObjectsOn<Game::Bridge>(level)) targets.push_back(gate);
        for (Game::WallHole* hole : game_test::ObjectsOn<Game::WallHole>(level)) targets.push_back(hole);
        for (Game::BrokenTower* keep : game_test::ObjectsOn<Game::BrokenTower>(level)) targets.push_back(keep);
        return targets;
      },
      20000);
}

}  // namespace campaign
