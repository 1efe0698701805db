#include <vector>

#include "game/characters/vendor.h"
#include "game/objects/cave_entrance.h"
#include "game/objects/hidden_sword_key.h"
#include "game/objects/totem.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The caves: the vendor talked to (his comic skipped), the cave mouths searched one by one until
// the ring is found and carried to him (his dialogue, opening by itself, skipped), the druid sent
// to light the air totem and the workers to fetch the sword key it reveals.
bool CampaignPlayer::PlayLevel17(Game::Level& level) {
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::Vendor* vendor : game_test::ObjectsOn<Game::Vendor>(level)) found.push_back(vendor);
    for (Game::Totem* totem : game_test::ObjectsOn<Game::Totem>(level)) found.push_back(totem);
    for (Game::HiddenSwordKey* key : game_test::ObjectsOn<Game::HiddenSwordKey>(level)) found.push_back(key);
    for (Game::CaveEntrance* entrance : game_test::ObjectsOn<Game::CaveEntrance>(level)) found.push_back(entrance);
    return found;
  };
  if (!PlayQuests(level, [&] { return Won(level); }, targets, 30000)) {
    ADD_FAILURE() << "level 17 was not won; the level time is " << level.levelTime;
    return false;
  }
  return true;
}

}  // namespace campaign
