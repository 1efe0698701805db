#include <vector>

#include "game/objects/ship.h"
#include "game/objects/shuttle_station.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The coast: the fisherman's quest first (talked to, his fence mended, talked to again); then the
// broken ferry pressed, once it is mended an oak on the island (a worker crosses, fells it and
// carries the wood back across), then the ship whenever it takes a click and the workers are idle.
bool CampaignPlayer::PlayLevel14(Game::Level& level) {
  if (!PlayStoryQuests(level, {Game::GoalKind::TalkFisherman, Game::GoalKind::RepairFences,
                               Game::GoalKind::TalkFishermanComplete})) {
    ADD_FAILURE() << "the fisherman's quest was not played to its end; the level time is " << level.levelTime;
    return false;
  }
  const std::vector<Game::ShuttleStation*> ferries = game_test::ObjectsOn<Game::ShuttleStation>(level);
  const std::vector<Game::Ship*> ships = game_test::ObjectsOn<Game::Ship>(level);
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(level);
  if (ferries.size() != 1u || ships.size() != 1u || trees.empty()) {
    ADD_FAILURE() << "the coast has " << ferries.size() << " ferries, " << ships.size() << " ships and "
                  << trees.size() << " trees";
    return false;
  }
  Game::ShuttleStation& ferry = *ferries[0];
  Game::Ship& ship = *ships[0];
  Game::Tree& oak = *trees[0];  // on the island
  // One thing at a time: the ferry until it is mended, then the oak until it is felled, then the
  // ship while the ferry is free.
  const auto next = [&] {
    std::vector<Game::MapObject*> found;
    if (ferry.repairProgress < 1.0f) {
      found.push_back(&ferry);
    } else if (oak.standing) {
      found.push_back(&oak);
    } else if (!ferry.passenger) {
      found.push_back(&ship);
    }
    return found;
  };
  PlayQuests(level, [&] { return Won(level); }, next, 20000);
  if (!Won(level) && !HasFatalFailure()) {
    ADD_FAILURE() << "level 14 was not won; the level time is " << level.levelTime << ", the ferry mended "
                  << ferry.repairProgress << ", the oak standing " << int(oak.standing) << ", the ship's stage "
                  << ship.stage;
  }
  return Won(level);
}

}  // namespace campaign
