#pragma once
// What the tests of building lots share: lots made from the sample's lot template on the sample's
// first level (records owned here), and a small test building that the lot's start registers for
// every value while a test holds the table.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/buildings/build_place.h"
#include "game/buildings/start_buildings_testing.h"
#include "game/level/goal_item.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "tests/game/buildings/buildings_level.h"

namespace lots_test {

// The values the lot's start gave to the test building's creator, in order.
inline std::vector<int32_t>& CreatedFor() {
  static std::vector<int32_t> values;
  return values;
}

// A building of the base alone with its own row, which tells the goals what it is: a building,
// broken or not, on a lot or not.
class LotBuilding final : public Game::BuildingObject, public Game::GoalTargetView {
 public:
  LotBuilding() {
    objectInfo = &row;
    infoKey = String("test building");
  }
  Game::GoalTargetFacts GoalFacts() const override {
    Game::GoalTargetFacts facts;
    facts.role = Game::GoalRole::Building;
    facts.broken = broken != 0;
    facts.onLot = static_cast<bool>(buildPlace);
    return facts;
  }

  Game::ObjectInfo row;
};

// A test building with a Work row of 10 wood, one worker and two seconds.
inline Handle<Game::BuildingObject> MakeTestBuilding(Game::BuildPlace& /*lot*/, int32_t value) {
  CreatedFor().push_back(value);
  Handle<LotBuilding> made = ::Create<LotBuilding>();
  made->row.woodCost = 10;
  made->row.peopelsCost = 1;
  made->row.timeCost = 2.0f;
  made->width = 40.0f;
  made->height = 30.0f;
  return made;
}

class LotLevel : public buildings_test::BuildingsLevel {
 protected:
  void SetUp() override {
    CreatedFor().clear();
    BuildingsLevel::SetUp();
  }

  struct Record {
    int32_t x = 0, y = 0;
    int32_t building = 0;
    bool snow = false, stone = false;
  };
  // A lot of the sample's template on the level, made from its own record.
  Handle<Game::BuildPlace> Lot(const Record& r) {
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->X = r.x;
    record->Y = r.y;
    record->Building = r.building;
    record->snow = r.snow;
    record->stone = r.stone;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, record.get());
    records.push_back(std::move(record));
    level->AddObject(lot);
    level->RegisterObject(lot);
    return lot;
  }

  // The registered start buildings, swapped for none while the test runs.
  Game::ScopedStartBuildings startBuildings;
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;  // outlive the level's objects
};

}  // namespace lots_test
