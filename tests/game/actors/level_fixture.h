#pragma once
// What the level-map and actor tests share: the least level there is before the level screen, a
// screen that is the game's level screen and names a main building, with a level map over a grid
// written by the map writer and spline records made in code; templates and placed objects made in
// code.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/metadata/metadata_records.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"
#include "presentation/resource_caches.h"
#include "tests/game/actors/map_object_art.h"
#include "tests/game/actors/test_level.h"
#include "tests/presentation/map_grid_fixture.h"

namespace level_test {

using IntPoint = ::MetadataNative::IntPoint;

inline constexpr const char* kMapName = "Data\\images\\levels\\level_90.map";

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gMapGridCache->Clear();
    map_object_test::RegisterMapObjectArt();
  }
  void TearDown() override {
    map = nullptr;
    scope.reset();
    gMapGridCache->Clear();
    gSpriteAnimationCache->Clear();
  }

  // The level's map over a grid whose top-left corner is `rows` (digits are kinds, '#' kind 0,
  // '.' ground), the rest `fill`, with the splines added so far; installed on the level in place of
  // the one before.
  Game::LevelMap& MakeMap(const std::vector<std::string>& rows = {}, char fill = '.') {
    gMapGridCache->Clear();  // a map made before keeps its own grid
    gMapGridCache->Insert(String(kMapName).ToLower(), map_grid_test::GridFromRows(rows, fill));
    map = Game::LevelMap::Create(kMapName, metadata);
    Game::InstallLevelMap(*level, map);
    return *map;
  }
  // Appends a path spline to the level's record.
  MetadataNative::Spline& AddSpline(const char* name, std::initializer_list<IntPoint> points, bool directed = false) {
    auto record = std::make_unique<MetadataNative::Spline>();
    record->Name = name;
    record->Directed = directed;
    for (const IntPoint& p : points) record->Points.Append(p);
    return metadata.Splines.Append(std::move(record));
  }

  // A template of class T, kept by the fixture; hot spot (0, 0) unless set.
  template <class T = Game::ObjectEditor>
  T& Template(std::initializer_list<Game::OrientedPoint> enterPoints = {}) {
    auto made = std::make_unique<T>();
    made->HotSpotX = made->HotSpotY = 0.0f;
    for (const Game::OrientedPoint& p : enterPoints) made->enterPoints.Append(p);
    T& t = *made;
    templates.push_back(std::move(made));
    return t;
  }
  // An object of class O made from the template at (x, y), with its placement record, on the
  // level and registered with its map.
  template <class O = Game::GameObject, class... A>
  Handle<O> Place(Game::ObjectEditor& t, float x, float y, A&&... args) {
    Handle<O> object = Create<O>(std::forward<A>(args)...);
    auto placement = std::make_unique<Game::GameObjectEditor>();
    placement->X = static_cast<int32_t>(x);
    placement->Y = static_cast<int32_t>(y);
    placement->objectTemplate = &t;
    object->placement = placement.get();
    object->objectTemplate = &t;
    object->x = x;
    object->y = y;
    placements.push_back(std::move(placement));
    level->AddObject(object);
    if (map) map->Register(object);
    return object;
  }
  // The level's main building at (x, y), its door at `door` from its position.
  Handle<Game::GameObject> PlaceMainBuilding(float x, float y, Game::OrientedPoint door) {
    Handle<Game::GameObject> building = Place(Template<Game::MainBuildingEditor>({door}), x, y);
    level->mainBuilding = building;
    return building;
  }

  bool Reachable(int32_t column, int32_t row) const {
    return (map->cellFlags[row * kGridColumns + column] & kCellReachable) != 0;
  }
  bool Blocked(int32_t column, int32_t row) const {
    return (map->cellFlags[row * kGridColumns + column] & kCellBlocked) != 0;
  }

  MetadataNative::LevelMap metadata;
  std::vector<std::unique_ptr<Game::ObjectEditor>> templates;
  std::vector<std::unique_ptr<Game::GameObjectEditor>> placements;
  std::optional<ScopedLevel> scope{std::in_place};
  Handle<TestLevel>& level = scope->level;
  Handle<Game::LevelMap> map;
};

}  // namespace level_test
