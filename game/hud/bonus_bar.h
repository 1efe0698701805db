#pragma once
// Game::BonusBar: the bar of bonuses the player charges by playing and spends on a bonus. The HUD
// builds it (GUI::BuildBonusBar) and keeps its handle; a bonus zeroes its charge.
//
// For now it is the bar alone, on the level screen, drawing nothing: no charge, no bonus runs.
//
// Main thread only.

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class BonusBar final : public GameObject {
 public:
  BonusBar() = default;
  ~BonusBar() override = default;

  static Handle<BonusBar> Create() { return ::Create<BonusBar>(); }

  // Charges the bar to the full.
  void FillToMax() {}

  bool running{};  // a bonus runs
};

}  // namespace Game
