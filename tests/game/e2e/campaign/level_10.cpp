#include <vector>

#include "game/objects/sheep.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_map_object.h"
#include "game/objects/treasure.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace campaign {

// The sheep meadow: every empty trough that takes a press is pressed, and a sheep that takes one
// (the first at once, the next once a pen has dropped its silver) is caught, until two sheep are
// penned. A press goes to the middle of the object's touch rectangle (its own without one).
bool CampaignPlayer::PlayLevel10(Game::Level& level) {
  const auto press = [&](const Game::GameObject& object) {
    const Game::ObjectEditor* t = object.objectTemplate;
    const bool touch = t && t->TouchWidth > 0 && t->TouchHeight > 0;
    const float middleX = touch ? t->TouchX + t->TouchWidth / 2.0f : object.width / 2.0f;
    const float middleY = touch ? t->TouchY + t->TouchHeight / 2.0f : object.height / 2.0f;
    const int x = static_cast<int>(object.x + middleX), y = static_cast<int>(object.y + middleY);
    Move(x, y);
    Click(x, y);
  };
  const auto takesPress = [](const Game::MapObject& target) {
    return target.acceptsInput && target.reachable && target.workProgress < 0.0f;
  };
  int32_t caught = 0;
  bool silverSeen = false;
  for (int32_t frame = 0; frame < 12000 && !Won(level); ++frame) {
    for (Game::SheepFeeder* feeder : game_test::ObjectsOn<Game::SheepFeeder>(level)) {
      if (takesPress(*feeder)) press(*feeder);
    }
    silverSeen = silverSeen || !game_test::ObjectsOn<Game::TreasureSilver>(level).empty();
    for (Game::Sheep* sheep : game_test::ObjectsOn<Game::Sheep>(level)) {
      Game::SheepMapObject* catchable = sheep->mapObject.Get();
      if ((caught > 0 && !silverSeen) || !catchable || !takesPress(*catchable)) continue;
      press(*catchable);
      caught += catchable->workProgress >= 0.0f ? 1 : 0;
      break;
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return WonOrReport(level);
}

}  // namespace campaign
