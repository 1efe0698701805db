#include "game/objects/fire_stone.h"
#include "game/objects/stone_pillar.h"
#include "game/objects/time_artefact.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The valley of geysers, one press a frame: a lava stone (the druid cools it, then the workers
// carry it home for its stone), a broken pair of pillars, a magic crystal for the druid to dig.
bool CampaignPlayer::PlayLevel33(Game::Level& level) {
  return PlayByPressesOn<Game::FireStone, Game::StonePillar, Game::TimeArtefact>(level, 20000);
}

}  // namespace campaign
