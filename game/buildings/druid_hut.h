#pragma once
// Game::DruidHut: the druid's home, a building that the workers put up and in which a druid then
// lives. For now the least the walkers need: a building (type id 38) holding its druid; the hut's
// building, casting and the druid's life come with the buildings and the druids.
//
// Walkers heading for a hut never hold its enter point: druids come and go by one door.

#include "game/actors/active_object.h"
#include "game/actors/human.h"
#include "game/buildings/building_object.h"
#include "runtime/handle_table.h"

namespace Game {

class DruidHut : public BuildingObject {
 public:
  DruidHut() = default;
  ~DruidHut() override = default;

  // BuildingView: the hut's druid when it is a person.
  Handle<Human> HutDruid() const override { return Handle<Human>::DynamicCast(druid); }

  Handle<ActiveObject> druid{};  // empty while the hut has none
};

}  // namespace Game
