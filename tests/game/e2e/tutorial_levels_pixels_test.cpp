// Level -2 of the sample on the OpenGL device, read back with its first tips: the whole game data
// loaded as at start-up and the level loaded from its files, then stepped until the free lot's tip
// shows (the level shaded but for the spotlight over the lot) and, with the shop opened from the lot
// and its houses tab clicked, until the first house's tip shows its frame round the card and its
// balloon over the shop. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <vector>

#include "game/app/goal_kind.h"
#include "game/buildings/build_place.h"
#include "game/hud/gui.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/level.h"
#include "game/shop/shop_dialog.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class TutorialLevelPixels : public game_test::SampleGlPlayedLevel {
 protected:
  Game::TutorialManager& Tips() const { return dynamic_cast<Game::TutorialManager&>(*level->tutorial); }
  Game::GUI& Hud() const { return dynamic_cast<Game::GUI&>(*level->gui); }
  // Steps the level until the current tip is a T shown in full; null when none comes.
  template <class T>
  T* StepToTip(int maxSteps = 600) {
    for (int i = 0; i < maxSteps; ++i) {
      level->Update(kStep);
      auto* tip = Tips().IsItemShown() ? dynamic_cast<T*>(Tips().currentItem.Get()) : nullptr;
      if (tip && tip->visibility == 1.0f && tip->popUp) {
        for (int k = 0; k < 30; ++k) level->Update(kStep);  // the balloon settles
        return tip;
      }
    }
    return nullptr;
  }
};

TEST_F(TutorialLevelPixels, LevelMinus2ShowsItsLotTipAndItsFirstHouseTip) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(-2));
  Game::BuildPlace& lot = *game_test::ObjectsOn<Game::BuildPlace>(*level).at(0);

  level->Update(kStep);
  const std::vector<uint32_t> plain = Frame(level, "level_-2");
  game->currentScreen = level;
  Game::MapObjectTutorial* lotTip = StepToTip<Game::MapObjectTutorial>();
  ASSERT_NE(lotTip, nullptr);
  ASSERT_EQ(lotTip->anchor.Get(), &lot);
  const std::vector<uint32_t> shown = Frame(level, "level_-2_lot_tip");
  game->currentScreen = level;
  // The shade darkens the meadow far from the lot; the light stands over the lot, round the arrow.
  const auto darkening = [&](float x, float y) {
    const Pixel a = PixelAt(plain, x, y), b = PixelAt(shown, x, y);
    return (a.r + a.g + a.b) - (b.r + b.g + b.b);
  };
  EXPECT_GT(darkening(700.0f, 200.0f) - darkening(lot.x + lot.width / 2.0f, lot.y - 10.0f), 60) << "the spotlight";

  // The shop opened from the lot, its houses tab clicked through its tip.
  lot.OnPress({lot.x + lot.width / 2.0f, lot.y + lot.height / 2.0f}, 0);
  Game::ShopTabTutorial* tabTip = StepToTip<Game::ShopTabTutorial>();
  ASSERT_NE(tabTip, nullptr);
  const Game::ShopDialog& shop = *Hud().shop;
  const Game::TabItem& tab = *shop.housesTab;
  const Point onTab{shop.x + tab.headerX + tab.headerWidth / 2.0f, shop.y + tab.headerY + tab.headerHeight / 2.0f};
  Tips().OnPress(onTab, 0);
  Tips().OnRelease(onTab, 0);
  Game::ShopItemTutorial* itemTip = StepToTip<Game::ShopItemTutorial>();
  ASSERT_NE(itemTip, nullptr);
  const std::vector<uint32_t> itemFrame = Frame(level, "level_-2_shop_item_tip");
  // The balloon stands over the shop: its paper shows near its top left corner.
  const Game::PopUpWindow& balloon = *itemTip->popUp;
  const Pixel paper = PixelAt(itemFrame, balloon.AnimX.target + 20.0f, balloon.AnimY.target + 20.0f);
  EXPECT_GT(paper.r + paper.g + paper.b, 600) << "the balloon's paper, not the shop under it";
  // ... and below the Cottage card it points at, which stays whole in sight.
  const Game::GameObject* card = itemTip->HoverTarget();
  ASSERT_NE(card, nullptr);
  EXPECT_GE(balloon.AnimY.target, shop.y + card->y + card->height) << "the balloon leaves the card uncovered";
}

}  // namespace
