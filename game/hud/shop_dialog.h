#pragma once
// Game::ShopDialog: the level's shop, where the player buys buildings for the lots. The HUD makes
// it first of its elements and puts it on the level screen; the level's press handler closes it
// when a press falls elsewhere.
//
// For now it is the dialog, closed, with its tab strip (made when it first opens): the houses,
// resources, druid and upgrades tabs, in that order, whose pages hold the item buttons
// (Game::ShopButton); the catalogue that fills them comes with the shop itself, so the pages are
// empty. Opened and Appear (Game::Dialog) are its shown flag and appear factor; targetLot is the
// lot it buys for.
//
// Main thread only.

#include <cstdint>

#include "game/gui/control.h"
#include "game/gui/dialog.h"
#include "game/gui/tab_control.h"
#include "runtime/handle_table.h"

namespace Game {

// An item of a shop page: the building it sells comes with the shop's catalogue.
class ShopButton final : public Control {
 public:
  ShopButton() = default;
  ~ShopButton() override = default;
};

class ShopDialog final : public Dialog {
 public:
  static constexpr float kWidth = 640.0f;
  static constexpr float kHeight = 520.0f;
  static constexpr float kTabGap = 10.0f;

  ShopDialog() = default;
  ~ShopDialog() override = default;

  static Handle<ShopDialog> Create() { return ::Create<ShopDialog>(); }

  // Brings the items' prices and states up to date with the level's stock and rows.
  void RefreshItems() {}

  // The tab strip is made on the first opening.
  void Show() override {
    MakeTabs();
    Dialog::Show();
  }

  // Makes the tab strip, centred on the screen, once; the houses tab selected.
  void MakeTabs() {
    if (tabs) return;
    width = kWidth;
    height = kHeight;
    x = (1024.0f - kWidth) / 2.0f;
    y = (768.0f - kHeight) / 2.0f;
    tabs = Children.Add(TabControl::Create());
    tabs->width = width;
    tabs->height = height;
    Handle<TabItem>* slots[] = {&housesTab, &resourcesTab, &druidTab, &upgradesTab};
    const char* icons[] = {"data\\images\\gui\\shop\\houses", "data\\images\\gui\\shop\\resources",
                           "data\\images\\gui\\shop\\druid", "data\\images\\gui\\shop\\upgrades"};
    const TabItem* previous = nullptr;
    for (int32_t i = 0; i < 4; ++i) {
      Handle<TabItem> tab = tabs->Children.Add(TabItem::Create());
      tab->SetIcon(String(icons[i]));
      if (previous) tab->headerX = previous->headerX + previous->headerWidth + kTabGap;
      previous = tab.Get();
      *slots[i] = tab;
    }
    tabs->selectedTab = housesTab;
  }

  void ReleaseReferences() override {
    targetLot = nullptr;
    tabs = nullptr;
    housesTab = resourcesTab = druidTab = upgradesTab = nullptr;
  }

  Handle<GameObject> targetLot{};  // the lot a purchase builds on; empty while none is chosen
  Handle<TabControl> tabs{};       // empty until the first opening
  Handle<TabItem> housesTab{}, resourcesTab{}, druidTab{}, upgradesTab{};
};

}  // namespace Game
