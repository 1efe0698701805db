#include <vector>

#include "game/characters/loki33.h"
#include "game/characters/loki38.h"
#include "game/characters/npc_dialog.h"
#include "game/objects/road_woods.h"
#include "game/objects/treasure.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// Loki's theft: every comic is skipped by its button once shown. While the workers are free, the
// fallen tree before Loki's pocket is pressed, then the chest his stone broke, then the halfling on
// the southern road; the ring that jumps out of the chest is picked up once it rests.
bool CampaignPlayer::PlayLevel9(Game::Level& level) {
  const auto idle = [&] { return level.workerTasks->queue.IsEmpty() && level.workerTasks->inProgress.IsEmpty(); };
  for (int32_t frame = 0; frame < 12000 && !Won(level); ++frame) {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
    const std::vector<Game::TreasureRing*> rings = game_test::ObjectsOn<Game::TreasureRing>(level);
    if (!windows.empty()) {
      if (windows[0]->Appear == 1.0f && !windows[0]->closing) ClickOn(*windows[0]->skipButton);
    } else if (!rings.empty() && rings[0]->active && rings[0]->resting) {
      ClickOn(*rings[0]);
    } else if (idle()) {
      std::vector<Game::MapObject*> targets;
      for (Game::RoadWoods* woods : game_test::ObjectsOn<Game::RoadWoods>(level)) targets.push_back(woods);
      for (Game::BrokenChest33* chest : game_test::ObjectsOn<Game::BrokenChest33>(level)) targets.push_back(chest);
      for (Game::Loki38* halfling : game_test::ObjectsOn<Game::Loki38>(level)) targets.push_back(halfling);
      for (Game::MapObject* target : targets) {
        if (!target->acceptsInput || !target->reachable || target->workProgress >= 0.0f) continue;
        ClickOn(*target);
        break;
      }
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return WonOrReport(level);
}

}  // namespace campaign
