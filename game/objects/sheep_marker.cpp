/*
 * Gives a marker a fixed 40 x 40 rectangle at its placement point and clears its four input flags
 * at construction and again after the base update, so a flag raised during that update does not
 * last.
 */
#include "game/objects/sheep_marker.h"

#include "game/templates/game_object_editor.h"

namespace Game {

namespace {

void TakeNoInput(MapObject& marker) {
  marker.acceptsInput = marker.highlightsOnHover = 0;
  marker.interactive = marker.demolishable = 0;
}

}  // namespace

SheepMarker::SheepMarker() {
  x = y = 0.0f;
  width = height = kSize;
  TakeNoInput(*this);
}

void SheepMarker::ApplyPlacement() {
  if (placement) {
    x = static_cast<float>(placement->X);
    y = static_cast<float>(placement->Y);
  }
  width = height = kSize;
}

void SheepMarker::Update(float dt) {
  MapObject::Update(dt);
  TakeNoInput(*this);
}

}  // namespace Game
