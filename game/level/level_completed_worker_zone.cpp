/*
 * Registers the zone class with its editor template and works out where a zone stands and where
 * its worker gathers.
 */
#include "game/level/level_completed_worker_zone.h"

#include "game/actors/map_points.h"
#include "game/app/object_factory.h"
#include "game/templates/game_object_editor.h"

namespace Game {

KQ_OBJECT_CLASS(LevelCompletedWorkerZoneEditor, LevelCompletedWorkerZone);

void LevelCompletedWorkerZone::ApplyPlacement() {
  // Without a placement record the position stays as it was; the size is set regardless.
  if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  width = kSize;
  height = kSize;
}

bool LevelCompletedWorkerZone::GatheringPoint(IntPoint& out) const {
  if (!objectTemplate || objectTemplate->enterPoints.IsEmpty()) return false;
  out = PlacedPoint(*this, objectTemplate->enterPoints[0]);
  return true;
}

}  // namespace Game
