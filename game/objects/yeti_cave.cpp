/*
 * Builds the cave as an inert 25 by 25 target and places it with the helper shared with the
 * waypoints.
 */
#include "game/objects/yeti_cave.h"

#include "game/app/object_factory.h"
#include "game/objects/yeti_waypoint.h"

namespace Game {

KQ_OBJECT_CLASS(YetiCaveEditor, YetiCave);

YetiCave::YetiCave() {
  x = y = 0.0f;
  width = height = 25.0f;
  acceptsInput = highlightsOnHover = interactive = 0;
}

void YetiCave::ApplyPlacement() { PlaceYetiPoint(*this); }

}  // namespace Game
