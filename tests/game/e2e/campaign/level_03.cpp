#include <vector>

#include "game/buildings/keep_wall_hole.h"
#include "game/objects/fire.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// A night by the lake: the dark keeps the wall's holes out of the pointer's reach until the camp
// fire below the wall burns, so the camp fire is lit first (again whenever it has burnt down), then
// each hole mended as soon as it can be, until both are and the level is won.
bool CampaignPlayer::PlayLevel3(Game::Level& level) {
  Game::Fire* campFire = nullptr;
  for (Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(level)) {
    if (fire->Lightable()) campFire = fire;
  }
  const std::vector<Game::KeepWallHole*> holes = game_test::ObjectsOn<Game::KeepWallHole>(level);
  if (!campFire || holes.empty()) {
    ADD_FAILURE() << "level 3 has no camp fire or no hole in its wall";
    return false;
  }
  for (int step = 0; step < 6000 && !Won(level); ++step) {
    const bool idle = level.workerTasks->queue.IsEmpty() && level.workerTasks->inProgress.IsEmpty();
    if (idle && !campFire->burning && campFire->workProgress < 0.0f && campFire->acceptsInput) {
      ClickAt(Middle(*campFire));
    } else if (campFire->lightSource) {
      for (Game::KeepWallHole* hole : holes) {
        if (hole->repairProgress < 1.0f && hole->workProgress < 0.0f && hole->affordable && hole->enoughPeople &&
            hole->reachable && hole->acceptsInput) {
          ClickAt(TouchPoint(*hole));
          break;
        }
      }
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
