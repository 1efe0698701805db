#pragma once
// Game::HudServices: what the level reaches of its head-up display, the Game::GUI of game/hud/.
// Declared here, implemented by the HUD; the level finds it on the object its CreateGui hook made
// (level_hooks.h), by dynamic_cast. It carries no data.
//
// It grows with the level's users of the HUD: the stock's counters, the goals panel, the time
// panel, the flashing of missing resources, the demolition mode, the pause menu and Escape now;
// the bonus panel, the tutorial gate and the shop as they come.

#include <vector>

#include "game/level/value_object.h"
#include "presentation/quad_batcher.h"

namespace Game {

class Animation;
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
  // What the level's input asks of the HUD: the shop dialog (null without one), whether it is
  // open, and its closing; the demolition and menu buttons (null without them); the bonus bar
  // filled to its maximum.
  virtual GameObject* Shop() { return nullptr; }
  virtual bool ShopOpen() { return false; }
  virtual void HideShop() {}
  // The shop opens to buy for that lot (its target); nothing without a shop.
  virtual void OpenShop(Handle<GameObject> /*lot*/) {}
  virtual GameObject* DemolitionButton() { return nullptr; }
  virtual GameObject* MenuButton() { return nullptr; }
  virtual void FillBonusBar() {}
  // The goals panel; null when the HUD has none.
  virtual GoalsPanel* Goals() { return nullptr; }
  // The level is won: the bonus bar, when there is one, stops charging and running bonuses.
  virtual void StopBonusBar() {}
  // The level's time panel (game/hud/time_panel.h); null while the HUD has none.
  virtual TimePanelServices* Timer() { return nullptr; }
  // Shows the warning marks of the flagged counters (food, wood, stone, silver, people) and starts
  // their flashing, two pulses; the same set while a flash runs only restarts its count.
  virtual void FlashMissingResources(bool /*food*/, bool /*wood*/, bool /*stone*/, bool /*silver*/,
                                     bool /*people*/) {}
  // Whether the pause menu is shown (false while the HUD has not made it).
  virtual bool PauseMenuShown() { return false; }
  // Escape on the level: true when the HUD took it (the demolition mode ended, the pause menu
  // opened or closed); false leaves it to the focused object.
  virtual bool OnEscape() { return false; }

  // A panel the HUD draws in white from a still picture scaled into a rectangle of the view: what
  // its opaque pixels hide of what the level draws before it.
  struct Panel {
    const GameObject* object;  // which draws it
    Animation* picture;
    QuadRect into;
  };
  // The panels drawn this frame, added to `out`.
  virtual void Panels(std::vector<Panel>& /*out*/) const {}

 protected:
  ~HudServices() = default;
};

}  // namespace Game
