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
  const auto busy = [&] { return !level.workerTasks->queue.IsEmpty() || !level.workerTasks->inProgress.IsEmpty(); };
  bool oakPressed = false;
  for (int32_t frame = 0; frame < 20000 && !Won(level); ++frame) {
    if (!busy()) {
      Game::MapObject* target = nullptr;
      if (ferry.repairProgress < 1.0f) {
        target = &ferry;
      } else if (!oakPressed) {
        target = &oak;
      } else if (!ferry.passenger) {
        target = &ship;
      }
      if (target && target->acceptsInput && target->reachable && target->workProgress < 0.0f) {
        ClickOn(*target);
        oakPressed = oakPressed || target == &oak;
      }
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  if (!Won(level)) {
    ADD_FAILURE() << "level 14 was not won; the level time is " << level.levelTime << ", the ferry mended "
                  << ferry.repairProgress << ", the oak standing " << int(oak.standing) << ", the ship's stage "
                  << ship.stage;
  }
  return Won(level);
}

}  // namespace campaign
