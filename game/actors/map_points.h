#pragma once
// Where an object's points lie on the level map, in whole world pixels, as the level map, the
// route planning and the walkers work them out: positions truncated toward zero, template offsets
// added in integers. Sums beyond the int32 range are held at its ends (a far-off object is simply
// outside the world), never undefined.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/object_editor.h"
#include "presentation/map_grid.h"
#include "runtime/geometry.h"

namespace Game {

// (truncate(x) + offset.x, truncate(y) + offset.y): an enter point or a blocked point of the
// object's template placed on the map.
inline IntPoint PlacedPoint(const GameObject& object, IntPoint offset) {
  return {AddClamped(SaturateToInt32(object.x), offset.x), AddClamped(SaturateToInt32(object.y), offset.y)};
}
inline IntPoint PlacedPoint(const GameObject& object, const OrientedPoint& point) {
  return PlacedPoint(object, IntPoint{point.x, point.y});
}

// The template's hot spot relative to the object, each part truncated: (0, 0) without a template.
// Routes run between hot-spot points; an actor's position is its hot-spot point less this.
inline IntPoint HotSpotOffset(const GameObject& object) {
  const Point offset = object.GetHotSpotOffset();
  return {SaturateToInt32(offset.x), SaturateToInt32(offset.y)};
}

// The object's hot spot on the map: (truncate(x + width x HotSpotX), truncate(y + height x
// HotSpotY)), or its truncated position without a template.
inline IntPoint HotSpotPoint(const GameObject& object) {
  const Point offset = object.GetHotSpotOffset();
  return {SaturateToInt32(object.x + offset.x), SaturateToInt32(object.y + offset.y)};
}

// Whether the point lies on the walk map, which runs from (0, 0) to (1024, 768): the route planning
// takes a point beyond it to the nearest edge cell, so a point off it would pass for one on the edge.
inline bool OnWalkMap(IntPoint p) {
  return p.x >= 0 && p.y >= 0 && static_cast<float>(p.x) < kGridWorldWidth &&
         static_cast<float>(p.y) < kGridWorldHeight;
}

}  // namespace Game
