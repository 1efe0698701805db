#include <vector>

#include "game/app/resource_kinds.h"
#include "game/characters/npc.h"
#include "game/objects/bridge.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/tree.h"
#include "game/objects/wheat_field.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The blighted fields, one press a frame: the forest druid while he has something to say, a broken
// fence, a clump of pink flowers, a blighted field (the druid's cast, once the forest druid has his
// flowers), and a tree while the wood runs short of the fences still broken.
bool CampaignPlayer::PlayLevel32(Game::Level& level) {
  return PlayByPresses(
      level,
      [&] {
        std::vector<Game::MapObject*> targets;
        int32_t broken = 0;
        for (Game::NPC* character : game_test::ObjectsOn<Game::NPC>(level)) {
          if (character->questAvailable) targets.push_back(character);
        }
        for (Game::Bridge* fence : game_test::ObjectsOn<Game::Bridge>(level)) {
          targets.push_back(fence);
          if (fence->repairProgress == 0.0f && fence->workProgress < 0.0f) ++broken;
        }
        for (Game::QuestFlowers* flowers : game_test::ObjectsOn<Game::QuestFlowers>(level)) targets.push_back(flowers);
        for (Game::WheatField* field : game_test::ObjectsOn<Game::WheatField>(level)) targets.push_back(field);
        for (Game::Tree* tree : game_test::ObjectsOn<Game::Tree>(level)) {
          if (tree->standing && level.StockAmount(Game::ResourceKind::Wood) < 10 * broken) targets.push_back(tree);
        }
        return targets;
      },
      20000);
}

}  // namespace campaign
