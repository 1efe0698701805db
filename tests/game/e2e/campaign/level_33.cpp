#include <vector>

#include "game/objects/fire_stone.h"
#include "game/objects/stone_pillar.h"
#include "game/objects/time_artefact.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The valley of geysers, one press a frame: a lava stone (the druid cools it, then the workers
// carry it home for its stone), a broken pair of pillars, a magic crystal for the druid to dig.
bool CampaignPlayer::PlayLevel33(Game::Level& level) {
  return PlayByPresses(
      level,
      [&] {
        std::vector<Game::MapObject*> targets;
        for (Game::FireStone* stone : game_test::ObjectsOn<Game::FireStone>(level)) targets.push_back(stone);
        for (Game::StonePillar* pillar : game_test::ObjectsOn<Game::StonePillar>(level)) targets.push_back(pillar);
        for (Game::TimeArtefact* crystal : game_test::ObjectsOn<Game::TimeArtefact>(level)) targets.push_back(crystal);
        return targets;
      },
      20000);
}

}  // namespace campaign
