#include "game/objects/bridge.h"
#include "game/objects/pontoon.h"
#include "game/objects/quest_item.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The marsh: every deck of the boardwalk and every stage of a pontoon that can be reached is
// pressed, and the chest on the far tussock once the last deck lets the workers over.
bool CampaignPlayer::PlayLevel23(Game::Level& level) {
  return PlayByPressesOn<Game::Bridge, Game::Pontoon, Game::QuestItem>(level, 30000);
}

}  // namespace campaign
