#include <vector>

#include "game/characters/loki39.h"
#include "game/characters/npc_dialog.h"
#include "game/objects/road_woods.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// Loki and the staff: each comic (Mad's, then the druid's) closed by its "skip" button once shown;
// once Loki stands in the rock pocket with the staff, the fallen tree that closes the pocket is
// pressed and cleared.
bool CampaignPlayer::PlayLevel19(Game::Level& level) {
  const auto busy = [&] { return !level.workerTasks->queue.IsEmpty() || !level.workerTasks->inProgress.IsEmpty(); };
  const auto lokiInPocket = [&] {
    for (Game::Loki39* loki : game_test::ObjectsOn<Game::Loki39>(level)) {
      if (loki->current.Get() == loki->idleWithStaff.Get() && loki->alpha == 1.0f) return true;
    }
    return false;
  };
  for (int32_t frame = 0; frame < 30000 && !Won(level); ++frame) {
    const std::vector<Game::NPCDialog*> open = game_test::ObjectsOn<Game::NPCDialog>(level);
    if (!open.empty()) {
      if (open[0]->Appear == 1.0f && !open[0]->closing) ClickOn(*open[0]->skipButton);
    } else if (!busy() && lokiInPocket()) {
      for (Game::RoadWoods* woods : game_test::ObjectsOn<Game::RoadWoods>(level)) {
        if (woods->acceptsInput && woods->reachable && woods->workProgress < 0.0f) {
          ClickOn(*woods);
          break;
        }
      }
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  if (!Won(level)) ADD_FAILURE() << "level 19 was not won; the level time is " << level.levelTime;
  return Won(level);
}

}  // namespace campaign
