/*
 * Freezes and thaws buildings by their distance from the lights on the level screen. Update
 * rebuilds the lists of warmers and buildings from the screen's objects, then asks IsWarm about
 * each building and sets its frozen flag. The lists carry nothing from one step to the next; the
 * flag on the building is what remembers its state.
 */
#include "game/objects/blizzard_warmth.h"

#include <cmath>
#include <utility>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/buildings/building_object.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/templates/game_object_editor.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

Handle<GameObject> MakeWarmth(Level& /*level*/) { return ::Create<BlizzardWarmth>(); }

KQ_LEVEL_HOOK(Cold, &MakeWarmth);

float Whole(float value) { return static_cast<float>(TruncToInt32(value)); }

}  // namespace

BlizzardWarmth::BlizzardWarmth() {
  acceptsInput = 0;
  highlightsOnHover = 0;
  width = height = 0.0f;
}

Handle<GameObject> BlizzardWarmth::Make(Level& level) { return MakeWarmth(level); }

bool BlizzardWarmth::IsWarm(const GameObject& building, std::span<const Warmer> warmers) {
  const Point corners[] = {{Whole(building.x), Whole(building.y)},
                           {Whole(building.x + building.width), Whole(building.y)},
                           {Whole(building.x + building.width), Whole(building.y + building.height)},
                           {Whole(building.x), Whole(building.y + building.height)}};
  for (const Warmer& warmer : warmers) {
    for (const Point& corner : corners) {
      // With a range of 200 the reach is about 120, so a corner 119 pixels away is warm and one
      // 121 away is not. Only corners are measured: a light beside the middle of a long wall can
      // leave the building cold.
      if (std::hypot(corner.x - warmer.centre.x, corner.y - warmer.centre.y) < warmer.reach) return true;
    }
  }
  return false;
}

void BlizzardWarmth::Update(float /*dt*/) {
  GameScreen* screen = gGame ? gGame->levelScreen.Get() : nullptr;
  if (!screen) return;
  // One pass over the screen: the lights as they burn this step, and the buildings they may warm.
  warmers_.clear();
  buildings_.clear();
  for (const Handle<GameObject>& object : screen->objects) {
    if (!object) continue;
    if (object->lightSource && object->placement) {
      warmers_.push_back({{Whole(object->x + object->width * 0.5f), Whole(object->y + object->height * 0.5f)},
                          kReach * object->placement->range});
    }
    if (Handle<BuildingObject> building = Handle<BuildingObject>::DynamicCast(object)) {
      buildings_.push_back(std::move(building));
    }
  }
  // This waits for the full pass, since a light may come after a building in the screen's order.
  for (const Handle<BuildingObject>& building : buildings_) {
    if (IsWarm(*building, warmers_)) {
      building->frozen = 0;
    } else if (!building->frozen) {
      building->frozen = 1;
      building->CancelWork();
    }
  }
  buildings_.clear();  // no handle held between steps
}

}  // namespace Game
