// Level 13, the winter valley: the yeti fed twice and the stones before its cave cleared, the
// snowman built in its three stages, and the miners' clearing: the gatekeeper and the winter warden
// talked to, the winter miner's three lost tools brought home and the miner told (his stone pit
// opens then), the house of the fifth type upgraded twice with stone from the pit, and the
// gatekeeper's key picked up once it jumps out.
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/resource_kinds.h"
#include "game/buildings/house.h"
#include "game/buildings/stone_factory.h"
#include "game/characters/npc.h"
#include "game/characters/npc_dialog.h"
#include "game/objects/quest_tool.h"
#include "game/objects/snow_man.h"
#include "game/objects/treasure.h"
#include "game/objects/yeti_cave_obstacle.h"
#include "game/objects/yeti_map_object.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

bool CampaignPlayer::PlayLevel13(Game::Level& level) {
  // A press in the middle of the object's touch rectangle, the pointer moved there first.
  const auto press = [&](const Game::MapObject& object) {
    const Game::ObjectEditor* t = object.objectTemplate;
    if (!t || t->TouchWidth == 0.0f) return ClickOn(object);
    const int x = static_cast<int>(object.x + t->TouchX + t->TouchWidth / 2);
    const int y = static_cast<int>(object.y + t->TouchY + t->TouchHeight / 2);
    Move(x, y);
    Click(x, y);
  };
  // Work on the object can be ordered now.
  const auto orderable = [](const Game::MapObject& object) {
    return object.acceptsInput && object.workProgress < 0.0f && object.reachable && object.affordable &&
           object.enoughPeople && object.questPassed;
  };
  // The stone the house's next upgrade asks for, beyond what the stock holds.
  const auto stoneShort = [&](const Game::House& house) {
    const int32_t wanted = house.upgradeInfo ? house.upgradeInfo->stoneCost : 0;
    return wanted > level.StockAmount(Game::ResourceKind::Stone);
  };

  for (int32_t frame = 0; frame < 40000 && !Won(level); ++frame) {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
    if (!windows.empty()) {
      if (windows[0]->Appear == 1.0f && !windows[0]->closing) ClickOn(*windows[0]->skipButton);
      Step();
      if (HasFatalFailure()) return false;
      continue;
    }
    // A key that has jumped out is picked up at once.
    bool picked = false;
    for (Game::TreasureKey* key : game_test::ObjectsOn<Game::TreasureKey>(level)) {
      if (picked || !key->acceptsInput || key->opacity == 0.0f) continue;
      ClickOn(*key);
      picked = true;
    }
    if (picked) {
      Step();
      if (HasFatalFailure()) return false;
      continue;
    }
    // The first of the level's things that takes a press now, in the order a player sees to them:
    // what the characters have to say, the tools, the yeti, its cave and the snowman, the
    // house, and stone from the pit while the house's upgrade lacks it.
    std::vector<Game::MapObject*> wanted;
    for (Game::NPC* character : game_test::ObjectsOn<Game::NPC>(level)) {
      if (character->questAvailable) wanted.push_back(character);
    }
    for (Game::QuestTool* tool : game_test::ObjectsOn<Game::QuestTool>(level)) wanted.push_back(tool);
    for (Game::YetiMapObject* yeti : game_test::ObjectsOn<Game::YetiMapObject>(level)) {
      if (!yeti->homeward) wanted.push_back(yeti);
    }
    for (Game::YetiCaveObstacle* stones : game_test::ObjectsOn<Game::YetiCaveObstacle>(level)) {
      if (stones->fade == 0.0f) wanted.push_back(stones);
    }
    for (Game::SnowMan* snowman : game_test::ObjectsOn<Game::SnowMan>(level)) {
      if (snowman->stage < Game::SnowMan::kFinished) wanted.push_back(snowman);
    }
    bool shortOfStone = false;
    for (Game::House* house : game_test::ObjectsOn<Game::House>(level)) {
      if (house->upgradeInfo) wanted.push_back(house);
      shortOfStone = shortOfStone || (house->upgradeInfo && stoneShort(*house));
    }
    if (shortOfStone) {
      for (Game::StoneFactory* pit : game_test::ObjectsOn<Game::StoneFactory>(level)) {
        if (pit->usable) wanted.push_back(pit);
      }
    }
    for (Game::MapObject* target : wanted) {
      if (!orderable(*target)) continue;
      press(*target);
      break;
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
