#pragma once
// Game::HudServices: what the level reaches of its head-up display, the Game::GUI of game/hud/.
// Declared here, implemented by the HUD; the level finds it on the object its CreateGui hook made
// (level_hooks.h), by dynamic_cast. It carries no data.
//
// It grows with the level's users of the HUD: the stock's counters, the goals panel and the time
// panel now; the flashing of missing resources, the pause menu, the bonus panel, the tutorial gate
// and the shop as they come.

#include "game/level/value_object.h"

namespace Game {

class GoalsPanel;
class TimePanelServices;

class HudServices {
 public:
  // The counter of a resource, which is the level's stock of it; null when the HUD has none.
  virtual ValueObject* Counter(ResourceKind kind) = 0;
  // True while the player is choosing something to demolish.
  virtual bool DemolitionMode() = 0;
  // A demolition was ordered: the mode ends and its button is reset.
  virtual void EndDemolitionMode() {}
  // Takes the level's start amounts from its row of the levels sheet into the four resource
  // counters (their baseAmount); GameError for a level without a row.
  virtual void Refresh() = 0;
  // The goals panel; null when the HUD has none.
  virtual GoalsPanel* Goals() { return nullptr; }
  // The level's time panel (game/hud/time_panel.h); null while the HUD has none.
  virtual TimePanelServices* Timer() { return nullptr; }

 protected:
  ~HudServices() = default;
};

}  // namespace Game
