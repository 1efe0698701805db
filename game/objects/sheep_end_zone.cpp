/*
 * Clears the enter points' taken marks after the marker's own update, once per step.
 */
#include "game/objects/sheep_end_zone.h"

#include "game/app/object_factory.h"

namespace Game {

KQ_OBJECT_CLASS(SheepEndZoneEditor, SheepEndZone);

void SheepEndZone::Update(float dt) {
  SheepMarker::Update(dt);
  for (uint8_t& taken : enterPointTaken) taken = 0;
}

}  // namespace Game
