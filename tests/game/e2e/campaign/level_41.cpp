#include <vector>

#include "game/objects/treasure.h"
#include "game/objects/treasure_chest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The hidden glade: the chest and the trees are all pressed at once, their work queued for the
// workers, and each silver coin out of the chest is picked up once it rests on the grass.
bool CampaignPlayer::PlayLevel41(Game::Level& level) {
  // Every frame: a coin resting on the grass is picked up, and the chest and the trees not yet
  // ordered are pressed (each press queues its work for the next free worker).
  for (int32_t frame = 0; frame < 6000 && !Won(level); ++frame) {
    for (Game::Treasure* treasure : game_test::ObjectsOn<Game::Treasure>(level)) {
      if (treasure->active && treasure->resting) ClickOn(*treasure);
    }
    std::vector<Game::MapObject*> targets;
    for (Game::TreasureChest* chest : game_test::ObjectsOn<Game::TreasureChest>(level)) targets.push_back(chest);
    for (Game::Tree* tree : game_test::ObjectsOn<Game::Tree>(level)) targets.push_back(tree);
    for (Game::MapObject* target : targets) {
      if (target->acceptsInput && target->reachable && target->workProgress < 0.0f) ClickOn(*target);
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
