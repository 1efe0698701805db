#include <vector>

#include "game/app/objects_info.h"
#include "game/buildings/build_place.h"
#include "game/buildings/building_object.h"
#include "game/buildings/factory.h"
#include "game/gui/tab_control.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "tests/game/e2e/campaign/campaign_player.h"

namespace campaign {

namespace {

// Whether the level's stock pays for the row's main action.
bool Pays(Game::Level& level, const Game::ObjectInfo& row) {
  return level.StockAmount(Game::ResourceKind::Wood) >= row.woodCost &&
         level.StockAmount(Game::ResourceKind::Stone) >= row.stoneCost &&
         level.StockAmount(Game::ResourceKind::Silver) >= row.silverCost &&
         level.StockAmount(Game::ResourceKind::Food) >= row.foodCost;
}

}  // namespace

// The settlement to restore: its broken house repaired and every free lot built on. Every tenth
// frame the script repairs the house when it can, else, when the stock pays for a card, opens the
// shop on a free lot and buys the first such card (houses first, then the production buildings),
// else collects from the settlement's buildings for the stock that the next purchase needs.
bool CampaignPlayer::PlayLevel2(Game::Level& level) {
  Game::ShopDialog& shop = Shop(level);
  for (int step = 0; step < 12000 && !Won(level); ++step) {
    if (Hud(level).ShopOpen()) {
      // The shop on a lot: the first open card the stock pays for, on the houses page, then on the
      // resources page; with none, the shop is closed again.
      bool bought = false;
      for (const Handle<Game::TabItem>& tab : {shop.housesTab, shop.resourcesTab}) {
        if (shop.tabControl->selectedTab.Get() != tab.Get()) {
          ClickAt(TabPoint(level, *tab));
          Step();
        }
        for (int32_t cell = 0; cell < 6 && !bought; ++cell) {
          const Handle<Game::ObjectShopInfo> item = shop.SelectedPageItem(cell);
          if (!item || !item->card || !item->card->Enabled || !item->objectInfo || !Pays(level, *item->objectInfo)) {
            continue;
          }
          const Game::ShopButton& card = *item->card;
          ClickAt({shop.x + card.x + card.width / 2.0f, shop.y + card.y + card.height / 2.0f});
          Step();
          bought = !Hud(level).ShopOpen();
        }
        if (bought) break;
      }
      if (!bought && Hud(level).ShopOpen()) Key(27);
    } else if (step % 10 == 0) {
      Game::MapObject* target = nullptr;
      for (Game::BuildingObject* building : game_test::ObjectsOn<Game::BuildingObject>(level)) {
        if (building->IsBroken() && building->workProgress < 0.0f && building->affordable && building->enoughPeople &&
            building->acceptsInput) {
          target = building;
        }
      }
      // A lot is pressed only when the shop has a card the stock pays for.
      bool payable = false;
      for (int32_t page : {Game::ShopDialog::kHousesPage, Game::ShopDialog::kResourcesPage}) {
        for (const Handle<Game::ObjectShopInfo>& item : shop.pages[page]) {
          payable = payable || (item && item->card && item->card->Enabled && item->objectInfo &&
                                Pays(level, *item->objectInfo));
        }
      }
      if (!target && payable) {
        for (Game::BuildPlace* lot : game_test::ObjectsOn<Game::BuildPlace>(level)) {
          if (!target && lot->free && lot->acceptsInput && lot->reachable) target = lot;
        }
      }
      // Nothing to build for: collect from what the settlement has, first from what is ready.
      if (!target) {
        for (Game::Factory* factory : game_test::ObjectsOn<Game::Factory>(level)) {
          if (!target && factory->CanCollect() && factory->affordable && factory->enoughPeople &&
              factory->acceptsInput) {
            target = factory;
          }
        }
      }
      if (target) ClickAt(TouchPoint(*target));
    }
    Step();
    if (HasFatalFailure()) return false;
  }
  return Won(level);
}

}  // namespace campaign
