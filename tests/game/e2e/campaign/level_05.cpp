#include "game/objects/bear_feeder.h"
#include "game/objects/bear_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The bears' caves: the polar bear in the pass is pressed as soon as it takes a press, and once fed
// it leaves and opens the road; each empty trough beyond is pressed as soon as it takes one. A bear
// that comes to eat at a filled trough wins the level. Nothing waits for the workers to be free:
// the troughs are filled side by side.
bool CampaignPlayer::PlayLevel5(Game::Level& level) {
  const auto takesPress = [](const Game::MapObject& target) {
    return target.acceptsInput && target.reachable && target.workProgress < 0.0f && target.affordable &&
           target.enoughPeople;
  };
  for (int32_t frame = 0; frame < 6000 && !Won(level); ++frame) {
    for (Game::BearObstacle* bear : game_test::ObjectsOn<Game::BearObstacle>(level)) {
      if (bear->present && takesPress(*bear)) ClickOn(*bear);
    }
    for (Game::BearFeeder* feeder : game_test::ObjectsOn<Game::BearFeeder>(level)) {
      if (feeder->foodLevel == 0.0f && takesPress(*feeder)) ClickOn(*feeder);
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return WonOrReport(level);
}

}  // namespace campaign
