#pragma once
// Game::ActiveObject: the base of every object on a level that walks and works (people, the
// druid's bear, sheep, the yeti).
//
// The level map reads what it needs of a walker here: the spline link it follows (its route then
// starts at the spline's far end) and whether it is busy (a spline kept for one walker, a ferry's
// passenger, joins the reachable cells only while that walker is not busy).

#include <cstdint>

#include "game/app/game_object.h"
#include "game/effects/spline.h"
#include "presentation/map_grid.h"
#include "runtime/handle_table.h"

namespace Game {

class ActiveObject : public GameObject {
 public:
  ActiveObject() = default;
  ~ActiveObject() override = default;

  // True while the walker works and may not be counted on (people override it; false here).
  virtual bool IsBusy() const { return false; }

  PathWaypoint splineWaypoint{0, 0, 1, -1};  // the waypoint the followed spline leads to
  Handle<Spline> spline{};                   // the spline link followed; empty when walking straight
  int32_t splineCode = -1;                   // splineWaypoint's link id while a spline is followed
};

}  // namespace Game
