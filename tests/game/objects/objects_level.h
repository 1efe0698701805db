#pragma once
// What the tests of level objects share: the sample's first level booted whole (its real job
// queues, workers, stock, goals and HUD; buildings_level.h), its walk map open ground unless a
// test draws one (MakeMap, before it places anything: a new map forgets the objects registered
// with the old one), and what no other fixture offers:
//
// - rows of the objects sheet made in code (MakeRow for a test class's own row, SetRow for the
//   game's row of a kind), marked as read from the sheet;
// - templates made in code with their enter points and blocked-point lists (MakeTemplate);
// - a class put in the factory's place for a type id while the test runs (UseClass), and objects
//   placed through the factory as the level's loader places them (Place): the real constructor,
//   the factory's fill-in and ApplyPlacement, then on the level, registered, the cover passes run
//   and the map refreshed;
// - the level's goal item of a kind, with its target and prerequisites (Goal);
// - a standing druid hut with its druid among the level's druid huts (DruidHutAt);
// - a level whose loader places objects (override Tree with SampleWithPlacements, and UseClass
//   before ObjectsLevel::SetUp boots); such a level is a stand-in, whose set-up is not checked
//   (it has no tree for the first level's tree goal);
// - the sample's templates placed by name (PutSample) and the alphas an object draws (DrawnAlphas);
//   a picture taken out of the game's list, as if the data lacked it (Unregister);
// - the level stepped (Tick, TickUntil), more workers (Resident), the stock (SetStock, Stock),
//   the sounds started (Plays), the quads a draw asks for (Drawn) and the cells objects block
//   (BlockedCells);
// - a cell of the walk map blocked (Blocked), the northmost point of a walker's path, and the level
//   left for the world map with the live handles counted there (LeaveForTheMap).
//
//   class RoadObstacleTest : public objects_test::ObjectsLevel {};
//   TEST_F(RoadObstacleTest, ...) {
//     UseClass<MyObstacle, Game::RoadWoodsEditor>();
//     auto& kind = MakeTemplate<Game::RoadWoodsEditor>({.enterPoints = {{-40, 0, 2}}, .blocked = {{{0, 0}}, {}}});
//     Handle<MyObstacle> woods = Place<MyObstacle>(kind, 500, 380);
//     woods->OnPress({}, 0);
//     TickUntil([&] { return woods->removeRequested != 0; });
//   }
//
// Every stock starts at 100 and the main building produces nothing, so that counts stay exact; the
// level's own goals of the four resources and of its trees are dropped (met by the plenty or by a
// test's felling, they would count).

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/active_object.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory_testing.h"
#include "game/app/objects_info.h"
#include "game/app/screen_id.h"
#include "game/buildings/build_place.h"
#include "game/buildings/druid_hut.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level_hooks_testing.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/resource_caches.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "tests/game/buildings/buildings_level.h"

namespace objects_test {

// A row of the objects sheet, in code: the Work group and the profits.
struct RowValues {
  float time = 1.0f;  // "time_cost"
  int32_t wood = 0, stone = 0, silver = 0, food = 0;
  int32_t people = 1;  // "peopels_cost" (an empty cell of the sheet reads as 1 too)
  int32_t woodProfit = 0, stoneProfit = 0, silverProfit = 0, foodProfit = 0;
};

// The row as the settings load would have read it.
inline Game::ObjectInfo MakeRow(const RowValues& values) {
  Game::ObjectInfo row;
  row.timeCost = values.time;
  row.woodCost = values.wood;
  row.stoneCost = values.stone;
  row.silverCost = values.silver;
  row.foodCost = values.food;
  row.peopelsCost = values.people;
  row.woodProfit = values.woodProfit;
  row.stoneProfit = values.stoneProfit;
  row.silverProfit = values.silverProfit;
  row.foodProfit = values.foodProfit;
  row.fromSheet = 1;
  return row;
}

// A template's points, relative to the object's position.
struct TemplateShape {
  std::vector<Game::OrientedPoint> enterPoints{};
  // One list per state, from list 0; the class's other lists stay empty. More lists than the class
  // has are dropped.
  std::vector<std::vector<Game::IntPoint>> blocked{};
  float hotSpotX = 0.0f, hotSpotY = 0.0f;
  std::string name = "Objects\\Test";
  int32_t variant = 0;
  int32_t lists = -1;  // the number of blocked-point lists; -1: the class's own
};

// A placement element of a level file, at (x, y) of the named template.
inline std::string Placement(const char* objectTemplate, int32_t x, int32_t y) {
  return "<editor name=\"" + std::string(objectTemplate) + "\" type=\"3\" x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) + "\"/>";
}
// Level -3's layout file as the sample has it (its main building and its two tutorial zones) with
// these placements after it.
inline constexpr const char* kFirstLevelLayout = "Data\\settings\\Levels\\level_-3.bin";
inline std::string LayoutWithPlacements(const std::string& placements) {
  return "<editors><editor name=\"Levels\\level_-3\" type=\"1\">" + Placement("Objects\\MainBuilding", 170, 250) +
         "<editor name=\"Objects\\Tutorial\\Tutorial_Zone\" type=\"3\" x=\"240\" y=\"300\" order=\"2\"/>"
         "<editor name=\"Objects\\Tutorial\\Tutorial_Zone\" type=\"3\" x=\"420\" y=\"330\" order=\"1\"/>" +
         placements + "</editor></editors>";
}
// The sample with that layout for level -3: the loader makes the placements when the level loads.
inline game_test::SampleTree SampleWithPlacements(const std::string& placements) {
  return game_test::SampleKit::FullSample().File(kFirstLevelLayout, LayoutWithPlacements(placements));
}

class ObjectsLevel : public buildings_test::BuildingsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildingsLevel::SetUp());
    QuietHomeAndFullStock();
    for (const Game::GoalKind kind : {Game::GoalKind::Wood, Game::GoalKind::Stone, Game::GoalKind::Silver,
                                      Game::GoalKind::Food, Game::GoalKind::Tree}) {
      Goals().goals.At(static_cast<int32_t>(kind)).target = 0;
    }
  }
  void TearDown() override {
    BuildingsLevel::TearDown();
    classes.clear();
    records.clear();
  }

  // The level is a stand-in for the objects a test places: the set-up checks would tell, at each
  // boot, that it is no level to be won.
  const Game::WithoutSetUpChecks standIn_{&Game::LevelHooks::CheckSetUp, nullptr};

  // A template of class E (its type id, lists and reach flag) with these points; the fixture keeps it.
  template <class E>
  E& MakeTemplate(const TemplateShape& shape) {
    auto made = std::make_unique<E>();
    made->name = String(shape.name.c_str());
    made->variant = shape.variant;
    made->HotSpotX = shape.hotSpotX;
    made->HotSpotY = shape.hotSpotY;
    for (const Game::OrientedPoint& point : shape.enterPoints) made->enterPoints.Append(point);
    if (shape.lists >= 0) made->SetBlockedListCount(shape.lists);
    for (size_t i = 0; i < shape.blocked.size() && static_cast<int32_t>(i) < made->blockedPoints.Count(); ++i) {
      for (const Game::IntPoint& point : shape.blocked[i]) made->blockedPoints[static_cast<int32_t>(i)].Append(point);
    }
    E& kept = *made;
    templates.push_back(std::move(made));
    return kept;
  }

  // The factory makes C for E's type id while the test runs, with the arguments the id's row names.
  template <class C, class E>
  void UseClass() {
    constexpr int32_t id = Game::TypeIdOf(static_cast<E*>(nullptr));
    classes.push_back(std::make_unique<Game::ScopedObjectClass>(
        static_cast<Game::TypeId>(id), &Game::MakeFromLayout<C, E, Game::kArgs[id]>));
  }

  // A placement record at (x, y) of the template; the fixture keeps it.
  Game::GameObjectEditor& Record(Game::ObjectEditor& objectTemplate, int32_t x, int32_t y) {
    records.push_back(std::make_unique<Game::GameObjectEditor>());
    Game::GameObjectEditor& record = *records.back();
    record.X = x;
    record.Y = y;
    record.objectTemplate = &objectTemplate;
    return record;
  }
  // The object the factory makes of the record, placed as the loader places it (see the header
  // comment); empty when the factory makes nothing or not a C. What the constructor throws passes on.
  template <class C = Game::GameObject>
  Handle<C> Place(Game::GameObjectEditor& record) {
    Handle<Game::GameObject> made = level->CreateObjectFromEditor(record.objectTemplate, &record);
    if (!made) return {};
    level->AddObject(made);
    level->RegisterObject(made);
    level->UpdateBuildPlaces();
    level->UpdateRoadPits();
    level->UpdateQuestFlowers();
    level->RefreshMap();
    return Handle<C>::DynamicCast(made);
  }
  template <class C = Game::GameObject>
  Handle<C> Place(Game::ObjectEditor& objectTemplate, int32_t x, int32_t y) {
    return Place<C>(Record(objectTemplate, x, y));
  }

  // The sample's template of that name placed at (x, y) as the loader places it, then one step.
  template <class C = Game::GameObject>
  Handle<C> PutSample(const char* name, int32_t x, int32_t y, bool snow = false) {
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(name));
    EXPECT_NE(kind, nullptr) << name;
    if (!kind) return {};
    Game::GameObjectEditor& record = Record(*kind, x, y);
    record.snow = snow;
    Handle<C> made = Place<C>(record);
    EXPECT_TRUE(made) << name;
    Tick();
    return made;
  }
  // The alphas of the quads the object draws.
  std::vector<int32_t> DrawnAlphas(Game::GameObject& object) {
    const size_t before = Draws().Quads().size();
    object.Draw(*g_quadBatcher);
    std::vector<int32_t> alphas;
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    for (size_t i = before; i < quads.size(); ++i) alphas.push_back(quads[i].colour.a);
    return alphas;
  }

  // The game's row of the kind, as if the sheet had held it.
  Game::ObjectInfo& SetRow(Game::ObjectKind kind, const RowValues& values) {
    Game::ObjectInfo& row = Game::gGame->objectsInfo[kind];
    row = MakeRow(values);
    return row;
  }

  // Takes a sprite animation out of the game's list, as if the data lacked it.
  static void Unregister(const char* name) {
    const String key = String(name).ToLower();
    const int32_t at = gSpriteAnimationCache->Find(key.View());
    if (at < gSpriteAnimationCache->Count() && gSpriteAnimationCache->EntryAt(at).key == key) {
      gSpriteAnimationCache->RemoveAt(at);
    }
  }

  // The level's row of the levels sheet.
  Game::LevelInfo& Goals() const { return Game::gGame->levelsInfo.levels[level->levelIndex]; }
  // The level's goal of the kind with that target, counting only once the prerequisites are
  // completed; its item.
  Handle<Game::GoalItem> Goal(Game::GoalKind kind, int32_t target,
                              std::initializer_list<Game::GoalKind> prerequisites = {}) {
    Game::GoalInfo& goal = Goals().goals.At(static_cast<int32_t>(kind));
    goal.target = target;
    goal.prerequisites.Clear();
    for (const Game::GoalKind before : prerequisites) goal.prerequisites.Append(static_cast<int32_t>(before));
    return Game::GoalsPanel::OfLevel()->GoalOfKind(kind);
  }

  // The quads that the paint (a draw of an object) asks for.
  template <class Paint>
  std::vector<game_test::DrawLog::Quad> Drawn(Paint paint) {
    const size_t before = Draws().Quads().size();
    paint();
    return {Draws().Quads().begin() + static_cast<std::ptrdiff_t>(before), Draws().Quads().end()};
  }

  // The level map's cells that objects block.
  int32_t BlockedCells() const {
    int32_t count = 0;
    for (const uint8_t flags : level->levelMap->cellFlags) count += (flags & kCellBlocked) != 0 ? 1 : 0;
    return count;
  }

  // A standing druid hut on a lot at (x, y) whose druid is inside it, the level's first druid hut
  // when none stood before.
  Handle<Game::DruidHut> DruidHutAt(int32_t x, int32_t y) {
    constexpr int32_t kStandingHut = 13;  // the lot's start building
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Game::GameObjectEditor& record = Record(*lotTemplate, x, y);
    record.Building = kStandingHut;
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &record);
    level->AddObject(lot);
    level->RegisterObject(lot);
    for (Game::DruidHut* hut : OnLevel<Game::DruidHut>()) {
      if (hut->buildPlace.Get() == static_cast<Game::MapObject*>(lot.Get())) {
        level->RefreshMap();
        return Handle<Game::DruidHut>::FromIndexCounted(hut->selfIndex);
      }
    }
    ADD_FAILURE() << "the lot made no druid hut";
    return {};
  }

  // The walk map's cell is blocked.
  bool Blocked(int32_t column, int32_t row) const {
    return (level->levelMap->cellFlags[row * kGridColumns + column] & kCellBlocked) != 0;
  }
  // The smallest y of the walker's current path (10000 without one).
  static int32_t NorthmostWaypoint(const Game::ActiveObject& walker) {
    int32_t top = 10000;
    if (walker.currentStep) {
      for (const PathWaypoint& w : walker.currentStep->path) top = std::min(top, w.y);
    }
    return top;
  }
  // Leaves the level for the world map; the handles' count there.
  int32_t LeaveForTheMap() {
    home = nullptr;
    level = nullptr;
    Game::gGame->RequestScreen(Game::ScreenId::Map);
    EXPECT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the map"));
    EXPECT_FALSE(Game::gGame->levelScreen);
    return HandleTable::liveCount;
  }

  std::vector<std::unique_ptr<Game::ScopedObjectClass>> classes;
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};

}  // namespace objects_test
