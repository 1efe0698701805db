#include <vector>

#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/hud/bonus.h"
#include "game/hud/bonus_tutorial.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

// The shop's tutorial: the free lot opens the shop, the houses tab, the first house's card buys it
// for the lot, the bonus's ringed button, and the house's silver collected, which wins the level.
bool CampaignPlayer::PlayLevelMinus2(Game::Level& level) {
  Game::MapObjectTutorial* lotTip = AwaitTip<Game::MapObjectTutorial>(level, "the lot's tip");
  if (!lotTip || !lotTip->anchor) return false;
  ClickAt(TouchPoint(*lotTip->anchor));
  EXPECT_TRUE(Hud(level).ShopOpen());
  Step();
  EXPECT_TRUE(Gone(level, lotTip));

  Game::ShopTabTutorial* tabTip = AwaitTip<Game::ShopTabTutorial>(level, "the houses tab's tip");
  if (!tabTip || !InFull(*tabTip)) return false;
  ClickAt(TabPoint(level, *Shop(level).housesTab));
  Step();
  EXPECT_TRUE(Gone(level, tabTip));

  if (!BuyByItemTip(level, "the first house's tip")) return false;

  Game::BonusTutorial* bonusTip = AwaitTip<Game::BonusTutorial>(level, "the bonus tip");
  if (!bonusTip || !InFull(*bonusTip)) return false;
  ClickAt(Middle(*dynamic_cast<Game::Bonus&>(*bonusTip->anchor).button));
  Step();
  EXPECT_TRUE(Gone(level, bonusTip));

  Game::MapObjectTutorial* houseTip = AwaitTip<Game::MapObjectTutorial>(level, "the house's tip");
  if (!houseTip || !InFull(*houseTip) || !houseTip->anchor) return false;
  ClickAt(TouchPoint(*houseTip->anchor));
  Step();
  EXPECT_TRUE(Gone(level, houseTip));
  return RunUntil([&] { return Won(level); }, 2000, "level -2 won");
}

}  // namespace campaign
