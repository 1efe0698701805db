#include <vector>

#include "game/buildings/fishing_net.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// Nets on the lake: each fishing net is pressed on the step it becomes full and takes a press (or,
// full already when the script starts, on its first step), until the level is won.
bool CampaignPlayer::PlayLevel1(Game::Level& level) {
  const std::vector<Game::FishingNet*> nets = game_test::ObjectsOn<Game::FishingNet>(level);
  std::vector<bool> armed(nets.size(), false);
  for (int step = 0; step < 10000 && !Won(level); ++step) {
    for (size_t i = 0; i < nets.size(); ++i) {
      Game::FishingNet& net = *nets[i];
      const bool ready = net.acceptsInput && net.IsFull();
      if (ready && !armed[i]) {
        const Point p = TouchPoint(net);
        Move(static_cast<int>(p.x), static_cast<int>(p.y));
        Click(static_cast<int>(p.x), static_cast<int>(p.y));
      }
      armed[i] = ready;
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
