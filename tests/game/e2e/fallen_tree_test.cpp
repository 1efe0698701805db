// The fallen tree across the road of the sample's first level, end to end: the player clicks it,
// the worker clears it and carries the wood home, and the road behind it is open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/buildings/main_building.h"
#include "game/level/level.h"
#include "game/objects/road_woods.h"
#include "presentation/map_grid.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::IsEmpty;

using FallenTreeTest = GameHarness;

// The cell's blocked flag and the wood stock are read before the click and again afterwards, so
// the test compares the level with itself and needs no fixed amounts.
TEST_F(FallenTreeTest, AClickOnTheFallenTreeOfLevelMinus3ClearsItAndAWorkerWalksTheRoadBehindIt) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Step(3);
  Game::Level* level = Game::Level::Played();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::RoadWoods*> trees = game_test::ObjectsOn<Game::RoadWoods>(*level);
  ASSERT_EQ(trees.size(), 1u) << "the fallen tree across the road";
  // The handle, not the raw pointer, is kept because the tree is still looked up and its position
  // read after it has left the level's objects.
  const Handle<Game::GameObject> tree = Handle<Game::GameObject>::FromIndexCounted(trees[0]->selfIndex);
  const Game::IntPoint foot = tree->objectTemplate->blockedPoints[0][0];
  GridCellPos cell;
  // The cell is worked out once, while the tree stands, so both checks look at the same place on
  // the map.
  ASSERT_TRUE(Game::LevelMap::BlockedCellOf(*tree, foot, cell));
  // Reads the flags afresh on each call; cells lie row by row, so row 2, column 3 is index 2 *
  // kGridColumns + 3.
  const auto blocked = [&] { return (level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0; };
  EXPECT_TRUE(blocked());
  const int32_t wood = level->StockAmount(Game::ResourceKind::Wood);

  const int x = static_cast<int>(tree->x + tree->width * 0.5f), y = static_cast<int>(tree->y + tree->height * 0.5f);
  // The step between move and click lets the game run once with the pointer already over the tree.
  Move(x, y);
  Step();
  Click(x, y);
  ASSERT_TRUE(RunUntil([&] { return level->objects.IndexOf(tree) < 0; }, 3000, "the tree cleared"));
  EXPECT_FALSE(blocked()) << "its cells are free";
  // Waited for separately, since the tree may be gone before its wood reaches the stock.
  ASSERT_TRUE(RunUntil([&] { return level->StockAmount(Game::ResourceKind::Wood) > wood; }, 3000, "the wood home"));

  // The worker walks the road behind it, through where it lay.
  const auto home = Handle<Game::MainBuilding>::DynamicCast(level->MainBuilding());
  // Guards the index below: an empty residents list has no first worker.
  ASSERT_TRUE(home && !home->residents.IsEmpty());
  Game::Worker& worker = *home->residents[0];
  Array<PathWaypoint> route;
  // A point 40 past the tree's right edge, level with its bottom: x 300 and width 80 give 420.
  const MapGrid::Point behind{static_cast<int32_t>(tree->x + tree->width + 40.0f), static_cast<int32_t>(tree->y + tree->height)};
  EXPECT_TRUE(level->levelMap->FindRoute(worker, behind, route, false));

  EXPECT_THAT(LogErrors(), IsEmpty());
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("has no class yet") != std::string::npos;
  }));
}

}  // namespace
