#pragma once
// Map objects for the level benchmarks, each with a row of costs (5 wood and 2 food, one worker; 1
// wood to demolish) and one enter point, reachable, 40 x 30: every step each asks whether the stock
// pays for its work and enough people are there. The row and the template must outlive the
// objects (the level holds them until the game ends): a base built before the level.
//
//   struct Busy : bench_objects::CostedObjectKind, bench_walking::WalkingLevel<Game::Worker> { ... };
//   level->AddObject(MakeObject(60.0f, 80.0f));

#include "game/actors/map_object.h"
#include "game/app/objects_info.h"
#include "game/templates/object_editor.h"
#include "runtime/handle_table.h"

namespace bench_objects {

struct CostedObjectKind {
  CostedObjectKind() {
    costs.woodCost = 5;
    costs.foodCost = 2;
    costs.peopelsCost = 1;
    costs.demolitionWoodCost = 1;
    objectTemplate.enterPoints.Append(Game::OrientedPoint{0, 20, 4});
  }
  // A new object of the kind at (x, y), not on any screen yet.
  Handle<Game::MapObject> MakeObject(float x, float y) {
    Handle<Game::MapObject> object = Create<Game::MapObject>();
    object->objectTemplate = &objectTemplate;
    object->objectInfo = &costs;
    object->x = x;
    object->y = y;
    object->width = 40.0f;
    object->height = 30.0f;
    object->reachable = 1;
    return object;
  }

  Game::ObjectInfo costs;
  Game::ObjectEditor objectTemplate;
};

}  // namespace bench_objects
