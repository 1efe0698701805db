#pragma once
// Game::BuildPlace: an empty building lot on a level (type id 14), on which the player has a
// bought building put up, or on which the level starts with a building, standing or broken. For
// now what the buildings on it read: whether it is highlighted, that is available (no other object
// covers it; the level's cover pass decides) with its picture fully faded in. A building on a lot
// that is not highlighted cannot be worked on: its ring shows red. The lot's picture, sign, arrow,
// shop and building come with the buildings.
//
// Main thread only.

#include <cstdint>

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"

namespace Game {

class BuildPlace : public MapObject, public BuildingView {
 public:
  BuildPlace() = default;
  ~BuildPlace() override = default;

  // BuildingView.
  bool IsHighlighted() const override { return available != 0 && fade == 1.0f; }

  uint8_t available = 1;  // no other object covers the lot
  float fade = 1.0f;      // 0.5..1: the lot picture's alpha
};

}  // namespace Game
