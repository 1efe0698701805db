#include <vector>

#include "game/objects/cave_magic_tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The cave's magic tree: the druid's first cast puts its fire out, the second revives it, which
// wins the level.
bool CampaignPlayer::PlayLevel18(Game::Level& level) {
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::CaveMagicTree* tree : game_test::ObjectsOn<Game::CaveMagicTree>(level)) {
      if (tree->affordable && tree->enoughPeople) found.push_back(tree);
    }
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, targets, 6000);
  return WonOrReport(level);
}

}  // namespace campaign
