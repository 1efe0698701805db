#pragma once
// Game::TutorialServices: what the level reaches of its tutorial manager (game/hud/), which the
// level keeps in its `tutorial` field. Declared here, implemented by the manager; the level finds
// it by dynamic_cast. It carries no data.
//
// The level starts the tutorial on its second update. While a tip is shown (IsItemShown) the tip
// holds the level's input: presses, releases and double clicks that fall on anything but a pop-up
// or a plain widget go to the manager instead, and only the tip's target may be hovered.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "runtime/handle_table.h"
#include "runtime/geometry.h"

namespace Game {

class TutorialServices {
 public:
  // The tutorial begins: its first tip is counted down.
  virtual void Start() = 0;
  // A tip is shown and holds the level's input.
  virtual bool IsItemShown() const = 0;
  // The object the shown tip leaves free to hover (a bonus's tip names the bonus's button); null
  // when the tip names none.
  virtual GameObject* AllowedTarget() const { return nullptr; }
  // Whether the tip's target is the HUD's demolition button, which the tip then keeps from a press.
  virtual bool TargetsDemolitionButton() const { return false; }
  // The input the tip holds.
  virtual void OnPress(const Point& /*p*/, int32_t /*button*/) {}
  virtual void OnRelease(const Point& /*p*/, int32_t /*button*/) {}
  virtual void OnDoubleClick(const Point& /*p*/) {}
  // Closes the tip on screen, if any.
  virtual void Stop() {}
  // When the current tip is a map-object tip made while its zone had no target, it is made anew
  // on `target` (whatever the zone holds now) and waits no more; true when it was. The herding
  // levels point their first tip at the first sheep that stops to eat.
  virtual bool PointWaitingTipAt(Handle<GameObject> /*target*/) { return false; }

 protected:
  ~TutorialServices() = default;
};

}  // namespace Game
