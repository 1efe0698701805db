#include "game/objects/bridge.h"
#include "game/characters/santa_deer.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The reindeer pass: every stair, deer and pine is pressed as soon as it takes a press (a stair
// once it can be reached, a deer once the druid can get to it), each queued for the next free
// hand, until the stairs stand, the deer are cared for and the pines felled.
bool CampaignPlayer::PlayLevel29(Game::Level& level) {
  return PlayByPressesOn<Game::Bridge, Game::SantaDeer, Game::Tree>(level, 30000);
}

}  // namespace campaign
