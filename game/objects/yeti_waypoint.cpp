/*
 * Holds a stretch of road until the yeti moves on: Init sets blocksWay and selects blocked-point
 * list 0, and Free clears it and switches to list 1. The visited flag is separate, because the
 * yeti's map object sets it on choosing the point, before the yeti arrives.
 */
#include "game/objects/yeti_waypoint.h"

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "game/objects/yeti_map_object.h"
#include "game/templates/game_object_editor.h"

namespace Game {

KQ_OBJECT_CLASS(YetiWaypointEditor, YetiWaypoint);

namespace {
constexpr float kPointSize = 25.0f;
}  // namespace

void PlaceYetiPoint(MapObject& point) {
  // Without a placement record the position stays as it was, but the size is still set.
  if (point.placement) point.SetPosition({static_cast<float>(point.placement->X), static_cast<float>(point.placement->Y)});
  point.width = point.height = kPointSize;
}

void YetiWaypoint::Init() {
  visited = 0;
  x = y = 0.0f;
  acceptsInput = highlightsOnHover = interactive = 0;
  blocksWay = 1;
  width = height = kPointSize;
  SetBlockedCells(*this, 0);
}

void YetiWaypoint::ApplyPlacement() { PlaceYetiPoint(*this); }

void YetiWaypoint::PointOut(int32_t channel) {
  GameScreen* screen = CurrentScreen();
  if (!screen) return;
  for (const Handle<GameObject>& object : screen->objects) {
    // The qualified call goes straight to MapObject's version, bypassing virtual dispatch.
    if (auto* yeti = dynamic_cast<YetiMapObject*>(object.Get())) yeti->MapObject::PointOut(channel);
  }
}

void YetiWaypoint::Free() {
  blocksWay = 0;
  SetBlockedCells(*this, kFreeCells);
}

}  // namespace Game
