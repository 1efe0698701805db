#include <vector>

#include "game/objects/spider_obstacle.h"
#include "game/objects/super_spider_nest.h"
#include "game/objects/totem.h"
#include "game/objects/treasure.h"
#include "game/objects/treasure_chest.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The misty forest: the druids' quests first (the forest druid and the swamp druid talked to, the
// flowers picked, the forest druid again, whose secret road then fades in); then, each as soon as
// it takes a click, the giant spider (the druid drives it away), the super spiders' nest (the
// workers clear it), the treasure chest (a worker opens it; each reward that jumps out is clicked
// as it lands), the nature totem and, once it is lit, the water totem in the glade.
bool CampaignPlayer::PlayLevel12(Game::Level& level) {
  if (!PlayStoryQuests(level, {Game::GoalKind::TalkDruid, Game::GoalKind::FindFlowers,
                               Game::GoalKind::TalkDruidComplete, Game::GoalKind::FindSecretPath})) {
    ADD_FAILURE() << "the druids' quests were not played to their end; the level time is " << level.levelTime;
    return false;
  }
  Game::TreasureChest* chest = nullptr;
  for (Game::TreasureChest* placed : game_test::ObjectsOn<Game::TreasureChest>(level)) {
    if (!placed->IsSecret()) chest = placed;
  }
  Game::Totem *nature = nullptr, *water = nullptr;
  for (Game::Totem* totem : game_test::ObjectsOn<Game::Totem>(level)) {
    if (totem->placement && totem->placement->order == 0) nature = totem;
    if (totem->placement && totem->placement->order == 1) water = totem;
  }
  const std::vector<Game::SpiderObstacle*> spiders = game_test::ObjectsOn<Game::SpiderObstacle>(level);
  const std::vector<Game::SuperSpiderNest*> nests = game_test::ObjectsOn<Game::SuperSpiderNest>(level);
  if (!chest || !nature || !water || spiders.size() != 1u || nests.size() != 1u) {
    ADD_FAILURE() << "the forest lacks its chest, its two totems, its spider or its nest";
    return false;
  }
  // A click a little below the middle, where the object's shape is solid.
  const auto press = [this](const Game::GameObject& object, float fy) {
    const int x = static_cast<int>(object.x + object.width * 0.5f), y = static_cast<int>(object.y + object.height * fy);
    Move(x, y);
    Click(x, y);
  };
  // Pressed while it takes a click, until the press has ordered work on it.
  const auto order = [&](Game::MapObject& target, bool& ordered) {
    if (ordered || !target.acceptsInput) return;
    press(target, 0.6f);
    ordered = target.workProgress >= 0.0f;
  };
  bool spiderOrdered = false, nestOrdered = false, chestOrdered = false, natureOrdered = false, waterOrdered = false;
  for (int32_t frame = 0; frame < 4000 && !Won(level); ++frame) {
    order(*spiders[0], spiderOrdered);
    order(*nests[0], nestOrdered);
    order(*chest, chestOrdered);
    order(*nature, natureOrdered);
    if (nature->activation == 1.0f && water->reachable) order(*water, waterOrdered);
    for (Game::Treasure* treasure : game_test::ObjectsOn<Game::Treasure>(level)) {
      if (treasure->active && treasure->resting) press(*treasure, 0.5f);
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return WonOrReport(level);
}

}  // namespace campaign
