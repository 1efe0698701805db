// The level screen through the running game: the files and the sheet row of a level's number, the
// ground and its side tiles, the placed objects (one that fails while it is made is left out), what
// the level registers, and its end.

#include "game/level/level.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/object_factory_testing.h"
#include "game/app/screen_id.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int32_t kLevelMinus3 = Game::ScreenId::LevelScreenBase - 3;  // screen 97
constexpr const char* kGroundPage = "data\\images\\levels\\level_-3\\ground_00.png";
constexpr const char* kTilePage = "data\\images\\levels\\level_-3\\ground_tiles_00.png";

// The level the game shows, or null.
Game::Level* ShownLevel() { return Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get(); }

// A level file holding the layout of level `number` (two digits) with these placement elements.
std::string LevelFile(const std::string& number, const std::string& placements) {
  return "<editors><editor name=\"Levels\\level_" + number + "\" type=\"1\">" + placements + "</editor></editors>";
}

std::string Placement(const char* objectTemplate, int x, int y) {
  return "<editor name=\"" + std::string(objectTemplate) + "\" type=\"3\" x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) + "\"/>";
}

int CountQuadsOf(const DrawLog& log, const char* image) {
  return static_cast<int>(std::count_if(log.Quads().begin(), log.Quads().end(),
                                        [image](const DrawLog::Quad& q) { return q.image == image; }));
}

// ---- Object classes standing in for the game's, for the factory.

// Stands where its placement record puts it.
class PlacedObject final : public Game::GameObject {
 public:
  void ApplyPlacement() override {
    if (placement) SetPosition(Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  }
};

Handle<Game::GameObject> MakePlacedObject(Game::GameScreen&, Game::ObjectEditor&, Game::GameObjectEditor&) {
  return Create<PlacedObject>();
}

Handle<Game::GameObject> MakeFailingObject(Game::GameScreen&, Game::ObjectEditor&, Game::GameObjectEditor&) {
  ThrowGameError("the animation \"trunk\" is missing");
}

// The objects of the level that its placements made, in screen order.
std::vector<Game::GameObject*> PlacedObjects(const Game::Level& level) {
  std::vector<Game::GameObject*> placed;
  for (const Handle<Game::GameObject>& object : level.objects) {
    if (dynamic_cast<PlacedObject*>(object.Get())) placed.push_back(object.Get());
  }
  return placed;
}

// An object that draws one flat quad where it stands.
class MarkObject final : public Game::GameObject {
 public:
  void Draw(QuadBatcher& batcher) override {
    batcher.DrawImage(nullptr, QuadRect{x, y, 8.0f, 8.0f}, TextureRect{0, 0, 1, 1}, Color{255, 0, 0, 255});
  }
};

using LevelTest = GameHarness;

// ---- Files and row.

struct NumberCase {
  int32_t level;
  const char* digits;  // the number in the file names
  int32_t row;         // of the levels sheet
  friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << "level " << c.level; }
};

class LevelNumberTest : public GameHarness, public testing::WithParamInterface<NumberCase> {};

TEST_P(LevelNumberTest, ALevelReadsTheFilesOfItsNumberAndTakesItsRowOfTheLevelsSheet) {
  const NumberCase c = GetParam();
  const std::string nn = c.digits;
  const std::string metadata =
      "<Level><Field Name=\"LevelMap\"><List Name=\"Splines\"><Field>"
      "<SimpleField Name=\"Name\" Value=\"read from " +
      nn + "\"/></Field></List></Field></Level>";
  ASSERT_NO_FATAL_FAILURE(Boot(
      SampleKit::FullSample()  // the HUD's pictures
          .File("data\\settings\\levels\\level_metadata_" + nn + ".bin", metadata)
          .File("Data\\settings\\Levels\\level_" + nn + ".bin", LevelFile(nn, Placement("Objects\\Nothing", 1, 2))),
      BootTo::Level(c.level)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->kind, Game::ScreenKind::Level);
  EXPECT_EQ(level->LevelNumber(), c.level);
  EXPECT_EQ(level->levelIndex, c.row);

  const MetadataNative::Level& record = MetadataNative::gMetadata->Level;
  EXPECT_EQ(record.node.valid, 1);
  ASSERT_EQ(record.LevelMap.Splines.Count(), 1);
  EXPECT_EQ(record.LevelMap.Splines.At(0).Name, String("read from " + nn));
  EXPECT_GE(Game::TheEditorRegistry().FindFile("Data\\settings\\Levels\\level_" + nn + ".bin"), 0);
  ASSERT_NE(level->layout, nullptr);
  EXPECT_EQ(level->layout, Game::TheEditorRegistry().FindEditor("Levels\\level_" + nn));
  EXPECT_EQ(level->layout->placements.Count(), 1) << "the layout of the file";
  ASSERT_TRUE(level->levelMap);
  EXPECT_EQ(level->levelMap->mapFileName, String("Data\\images\\levels\\level_" + nn + ".map"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Numbers, LevelNumberTest,
                         testing::Values(NumberCase{-3, "-3", 0}, NumberCase{1, "01", 3}, NumberCase{2, "02", 4}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                           const int32_t n = info.param.level;
                           return (n < 0 ? "LevelMinus" : "Level") + std::to_string(n < 0 ? -n : n);
                         });

// ---- Ground.

TEST_F(LevelTest, TheGroundComesFirstThenItsSideTilesRowByRowThenTheObjects) {
  // The sample's level without its placements: the one object drawn is the test's.
  const SampleTree empty = SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", LevelFile("-3", ""));
  ASSERT_NO_FATAL_FAILURE(Boot(empty, BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->groundTiles.Count(), 20);
  EXPECT_EQ(level->ground->spriteAnimation->useAtlas, 0);
  EXPECT_EQ(level->groundTiles[19]->spriteAnimation->useAtlas, 0);
  level->AddObject(Create<MarkObject>())->SetPosition(Point{500.0f, 400.0f});
  Step();

  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  ASSERT_GT(quads.size(), 22u);
  EXPECT_EQ(quads[0].image, kGroundPage);
  EXPECT_EQ(quads[0].rect.x, 0.0f);
  EXPECT_EQ(quads[0].rect.y, 0.0f);
  EXPECT_EQ(quads[0].rect.width, 1024.0f);
  EXPECT_EQ(quads[0].rect.height, 768.0f);
  for (int i = 0; i < 20; ++i) {
    const DrawLog::Quad& tile = quads[1 + static_cast<size_t>(i)];
    SCOPED_TRACE("tile " + std::to_string(i));
    EXPECT_EQ(tile.image, kTilePage);
    EXPECT_NEAR(tile.rect.x, i % 2 == 0 ? -171.0f : 1024.0f, 1e-3f) << "even tiles left, odd tiles right";
    EXPECT_FLOAT_EQ(tile.rect.y, static_cast<float>(i / 2) * 76.8f);
    EXPECT_NEAR(tile.rect.width, 171.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tile.rect.height, 76.8f);
    EXPECT_EQ(tile.angle, 0.0f);
    EXPECT_EQ(tile.colour.a, 255);
  }
  EXPECT_EQ(quads[21].picture, nullptr) << "the object after the ground";
  EXPECT_EQ(quads[21].rect.x, 500.0f);
  for (size_t i = 22; i < quads.size(); ++i) {
    EXPECT_THAT(quads[i].image, testing::AnyOf("data\\fonts\\font.png", "data\\images\\gui_00.png"))
        << "then only the HUD: its numbers, the goals band and goal line, quad " << i;
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Description files of the sample's side tiles with only the numbers given.
std::string TileAnimations(std::initializer_list<int> numbers) {
  std::string xml = "<animations>";
  for (const int n : numbers) {
    const std::string name = (n < 10 ? "ground_0" : "ground_") + std::to_string(n);
    xml += "<animation name=\"" + name + "\"><frame><sprite image=\"0\" left=\"" + std::to_string(144 * (n - 1)) +
           "\" top=\"0\" width=\"143\" height=\"76\" x=\"0\" y=\"0\"/></frame></animation>";
  }
  return xml + "</animations>";
}

struct GroundCase {
  const char* name;
  const char* groundFile;  // the description file of the ground, or null to keep the sample's
  std::string tilesFile;
  bool ground;
  int tiles;
  friend void PrintTo(const GroundCase& c, std::ostream* out) { *out << c.name; }
};

class GroundTest : public GameHarness, public testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTest, TheGroundAndTheTilesUpToTheFirstMissingOneAreKept) {
  const GroundCase& c = GetParam();
  SampleTree tree = SampleKit::FullSample().File("data\\images\\levels\\level_-3\\ground_tiles.xml", c.tilesFile);
  if (c.groundFile) tree.File("data\\images\\levels\\level_-3\\ground.xml", c.groundFile);
  ASSERT_NO_FATAL_FAILURE(Boot(tree, BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(static_cast<bool>(level->ground), c.ground);
  EXPECT_EQ(level->groundTiles.Count(), c.tiles);
  Step();
  EXPECT_EQ(CountQuadsOf(Draws(), kGroundPage), c.ground ? 1 : 0);
  EXPECT_EQ(CountQuadsOf(Draws(), kTilePage), c.tiles);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroundTest,
    testing::Values(GroundCase{"FiveTilesThenAGap", nullptr, TileAnimations({1, 2, 3, 4, 5, 7}), true, 5},
                    GroundCase{"NoGroundNoTilesThoughTheyExist",
                               "<animations><animation name=\"meadow\"><frame><sprite width=\"1024\" height=\"768\"/>"
                               "</frame></animation></animations>",
                               TileAnimations({1, 2, 3, 4}), false, 0},
                    GroundCase{"NoTiles", nullptr, TileAnimations({}), true, 0}),
    [](const testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

// ---- Placed objects.

// The sample's level -3 with two main buildings, an oak whose class fails, logs a class does not
// exist for (twice) and a placement of no template.
SampleTree PlacedSample() {
  const std::string placements = Placement("Objects\\MainBuilding", 300, 300) +
                                 Placement("Objects\\Trees\\Oak", 400, 300) +
                                 Placement("Objects\\RoadWoods", 500, 600) + Placement("Objects\\RoadWoods", 560, 600) +
                                 Placement("Objects\\MainBuilding", 700, 500) + Placement("Objects\\NoSuchThing", 1, 1);
  return SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", LevelFile("-3", placements));
}

TEST_F(LevelTest, APlacementWhoseObjectFailsIsLeftOutAndTheRestLoad) {
  const Game::ScopedObjectClass mainBuildings(Game::TypeId::MainBuildingEditor, &MakePlacedObject);
  const Game::ScopedObjectClass trees(Game::TypeId::TreeEditor, &MakeFailingObject);
  const Game::ScopedObjectClass logs(Game::TypeId::RoadWoodsEditor, nullptr);
  ASSERT_NO_FATAL_FAILURE(Boot(PlacedSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::GameObject*> placed = PlacedObjects(*level);
  ASSERT_EQ(placed.size(), 2u) << "the two main buildings";
  EXPECT_EQ(placed[0]->x, 300.0f);
  EXPECT_EQ(placed[1]->x, 700.0f);

  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("\"Objects\\Trees\\Oak\" at (400, 300)"));
  EXPECT_THAT(errors[0], HasSubstr("the animation \"trunk\" is missing"));
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "factory: type 8 RoadWoodsEditor -> RoadWoods has no class yet; placement skipped"),
            1);
}

TEST_F(LevelTest, RegisteredObjectsJoinTheWalkMapAndTheLastMainBuildingWins) {
  const Game::ScopedObjectClass mainBuildings(Game::TypeId::MainBuildingEditor, &MakePlacedObject);
  ASSERT_NO_FATAL_FAILURE(Boot(PlacedSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::GameObject*> placed = PlacedObjects(*level);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(level->mainBuilding.Get(), placed[1]) << "the second main building placed";
  EXPECT_EQ(level->MainBuilding().Get(), placed[1]);
  const Game::LevelMap& map = *level->levelMap;
  EXPECT_EQ(map.blockers.Count(), 2);
  EXPECT_EQ(map.reachTracked.Count(), 2);
  // The map was refreshed once the level had loaded: the buildings' cells are blocked (the
  // template's front row, 100 .. 120 below its place).
  const int32_t column = static_cast<int32_t>(380.0f / kGridCellWidth);
  const int32_t row = static_cast<int32_t>(410.0f / kGridCellHeight);
  EXPECT_NE(map.cellFlags[row * kGridColumns + column] & kCellBlocked, 0);

  Handle<Game::GameObject> loose = Create<Game::GameObject>();
  level->RegisterObject(loose);
  EXPECT_EQ(map.blockers.Count(), 2) << "an object without a template is not registered";
}

// ---- The level's end.

TEST_F(LevelTest, LeavingTheLevelLetsGoOfEverythingItMade) {
  const Game::ScopedObjectClass mainBuildings(Game::TypeId::MainBuildingEditor, &MakePlacedObject);
  ASSERT_NO_FATAL_FAILURE(Boot(PlacedSample(), BootTo::Screen(Game::ScreenId::Map)));
  const int32_t before = HandleTable::liveCount;
  Game::gGame->RequestScreen(kLevelMinus3);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the level"));
  ASSERT_NE(ShownLevel(), nullptr);
  EXPECT_GT(HandleTable::liveCount, before);

  Game::gGame->RequestScreen(Game::ScreenId::Map);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the map again"));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_FALSE(Game::gGame->levelScreen);
  EXPECT_EQ(HandleTable::liveCount, before);
  EXPECT_EQ(MetadataNative::gMetadata->Level.node.valid, 0) << "no level is loaded";
}

TEST_F(LevelTest, ALevelFileThatCannotBeReadSendsThePlayerBackToTheMap) {
  ASSERT_NO_FATAL_FAILURE(
      Boot(SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", "<editors><editor name=\"Levels")));
  Game::gGame->RequestScreen(kLevelMinus3);
  ASSERT_TRUE(
      RunUntil([] { return Game::gGame->currentScreen && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; },
               120, "the way back to the map"));
  EXPECT_FALSE(Game::gGame->levelScreen);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("the level screen (id 97) cannot be shown"));
  EXPECT_THAT(errors[0], HasSubstr("level_-3.bin"));
}

}  // namespace
