#include "game/objects/shuttle_station.h"

#include "game/actors/level_map.h"
#include "game/effects/spline.h"

namespace Game {

bool ShuttleStation::TryBoard(Handle<GameObject> walker) {
  if (passenger) return false;
  passenger = std::move(walker);
  KeepSplinesFor(passenger.Index());
  return true;
}

void ShuttleStation::ReleasePassenger() {
  passenger = nullptr;
  underWay = 0;
  releaseOnDock = 0;
  KeepSplinesFor(-1);
}

void ShuttleStation::KeepSplinesFor(int32_t slot) {
  LevelMap* map = CurrentLevel().map;
  if (!map) return;
  for (const String* name : {&forwardSplineName, &backSplineName}) {
    if (name->IsEmpty()) continue;
    if (const Handle<Spline> spline = map->FindSpline(*name)) spline->link.allowedWalker = slot;
  }
  map->Refresh(true, false);
}

}  // namespace Game
