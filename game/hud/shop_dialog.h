#pragma once
// Game::ShopDialog: the level's shop, where the player buys buildings for the lots. The HUD makes
// it first of its elements and puts it on the level screen; the level's press handler closes it
// when a press falls elsewhere.
//
// For now it is the dialog alone, closed: it lists no items and holds no shop button. Opened and
// Appear (Game::Dialog) are its shown flag and appear factor; targetLot is the lot it buys for.
//
// Main thread only.

#include "game/gui/dialog.h"
#include "runtime/handle_table.h"

namespace Game {

class ShopDialog final : public Dialog {
 public:
  ShopDialog() = default;
  ~ShopDialog() override = default;

  static Handle<ShopDialog> Create() { return ::Create<ShopDialog>(); }

  // Brings the items' prices and states up to date with the level's stock and rows.
  void RefreshItems() {}

  void ReleaseReferences() override { targetLot = nullptr; }

  Handle<GameObject> targetLot{};  // the lot a purchase builds on; empty while none is chosen
};

}  // namespace Game
