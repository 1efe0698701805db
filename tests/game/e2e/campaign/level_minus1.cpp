/*
 * Plays level -1 from its first tip to the win, in two parts. The first is a fixed sequence in
 * which each tip must be awaited before the press it asks for, so a missing tip ends the attempt
 * with false. The second is a loop that looks at the level afresh on each pass and makes at most
 * one working press, until the level is won or the passes run out.
 */
#include <vector>

#include "game/app/goal_kind.h"
#include "game/buildings/build_place.h"
#include "game/buildings/wood_factory.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/frozen_key.h"
#include "game/objects/gate.h"
#include "game/objects/treasure.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The sawmill's tutorial: the free lot, the resources tab and the sawmill's card; the pointer
// rested on the sawmill, then a collect from it; the word on the stock closed by any press. With
// the wood goal met, the gate key is chopped out of its ice, picked up, and the great gate opened.
bool CampaignPlayer::PlayLevelMinus1(Game::Level& level) {
  Game::MapObjectTutorial* lotTip = AwaitTip<Game::MapObjectTutorial>(level, "the lot's tip");
  if (!lotTip || !lotTip->anchor) return false;
  ClickAt(TouchPoint(*lotTip->anchor));
  Game::ShopTabTutorial* tabTip = AwaitTip<Game::ShopTabTutorial>(level, "the resources tab's tip");
  if (!tabTip || !InFull(*tabTip)) return false;
  ClickAt(TabPoint(level, *Shop(level).resourcesTab));
  if (!BuyByItemTip(level, "the sawmill's tip")) return false;
  const std::vector<Game::WoodFactory*> mills = game_test::ObjectsOn<Game::WoodFactory>(level);
  if (mills.size() != 1) {
    ADD_FAILURE() << "level -1: " << mills.size() << " sawmills after the sawmill's card";
    return false;
  }
  Game::WoodFactory& mill = *mills[0];

  Game::MapObjectTutorial* hoverTip = AwaitTip<Game::MapObjectTutorial>(level, "the sawmill's hover tip");
  if (!hoverTip) return false;
  // The same point serves the hover here, the collect below and the later collects in the loop.
  // Only the pointer moves now, since this tip has to end without a click.
  const Point onMill = TouchPoint(mill);
  Move(static_cast<int>(onMill.x), static_cast<int>(onMill.y));
  if (!RunUntil([&] { return Gone(level, hoverTip); }, 90, "the hover tip's end")) return false;
  Game::MapObjectTutorial* collectTip = AwaitTip<Game::MapObjectTutorial>(level, "the sawmill's click tip");
  if (!collectTip) return false;
  ClickAt(onMill);
  Step();
  EXPECT_TRUE(Gone(level, collectTip));

  Game::FrozenKey& ice = *game_test::ObjectsOn<Game::FrozenKey>(level).at(0);
  Game::Gate& gate = *game_test::ObjectsOn<Game::Gate>(level).at(0);
  Game::GoalsPanel& goals = *Hud(level).goalsPanel;
  // The limit counts passes, not steps: a pass that closes a tip steps twice.
  for (int step = 0; step < 12000 && !Won(level); ++step) {
    if (Game::MapObjectTutorial* tip = ShownTip<Game::MapObjectTutorial>(level); tip && tip->visibility == 1.0f) {
      ClickAt({700.0f, 600.0f});
      Step();
      EXPECT_TRUE(Gone(level, tip)) << "an Info tip closes on any press";
    }
    // A tip still on screen holds back all work. Otherwise the first branch that applies wins, so
    // the sawmill is pressed only when ice, key and gate have nothing to take; with the wood goal
    // unmet, no key out and the gate unable to open, that means collecting.
    if (!ShownTip<Game::TutorialItem>(level)) {
      const bool woodMet = goals.GoalOfKind(Game::GoalKind::Wood)->IsCompleted();
      const std::vector<Game::TreasureKey*> keys = game_test::ObjectsOn<Game::TreasureKey>(level);
      if (woodMet && ice.chops < Game::FrozenKey::kChops && ice.workProgress < 0.0f) {
        ClickAt(TouchPoint(ice));
      } else if (!keys.empty() && keys[0]->active && keys[0]->resting) {
        ClickAt(Middle(*keys[0]));
      } else if (gate.CanOpen() && gate.interactive && gate.workProgress < 0.0f) {
        ClickAt(TouchPoint(gate));
      } else if (mill.workProgress < 0.0f) {
        ClickAt(onMill);
      }
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  // Asked again because the last allowed pass may be the one that wins.
  return Won(level);
}

}  // namespace campaign
