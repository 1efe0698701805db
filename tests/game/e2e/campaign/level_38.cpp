#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The ember glade, one press a frame: the fire totem lit by the druid, the three trees felled, the
// magic flowers dug for time.
bool CampaignPlayer::PlayLevel38(Game::Level& level) {
  return PlayByPressesOn<Game::Totem, Game::Tree, Game::TimeArtefact>(level, 20000);
}

}  // namespace campaign
