// What the crossings of the sample's level 11 draw, read back from the OpenGL device: the level as it
// loads (every crossing broken) and with every crossing repaired, the bridge's deck where the broken
// one has a gap, the pontoon's rafts where there was open water.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/objects/bridge.h"
#include "game/objects/pontoon.h"
#include "game/objects/rope_bridge.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class CrossingsPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(CrossingsPixels, TheRiversCrossingsShowBrokenAndRepaired) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(11, false));
  StepLevel(2);
  const std::vector<uint32_t> broken = LevelFrame("crossings_level_11_broken");

  const std::vector<Game::Bridge*> bridges = game_test::ObjectsOn<Game::Bridge>(*level);
  const std::vector<Game::Pontoon*> pontoons = game_test::ObjectsOn<Game::Pontoon>(*level);
  const std::vector<Game::RopeBridge*> ropeBridges = game_test::ObjectsOn<Game::RopeBridge>(*level);
  ASSERT_EQ(bridges.size(), 3u) << "the bridge, the stair and the fence";
  ASSERT_EQ(pontoons.size(), 1u);
  ASSERT_EQ(ropeBridges.size(), 1u);
  for (Game::Bridge* bridge : bridges) bridge->repairProgress = 1.0f;
  pontoons[0]->stageCounter = ropeBridges[0]->stageCounter = Game::StagedCrossing::kStages;
  const std::vector<uint32_t> repaired = LevelFrame("crossings_level_11_repaired");

  // The middle of the river under the pontoon's second cell: water, then a raft of logs.
  const Game::Pontoon& pontoon = *pontoons[0];
  const Point cell = pontoon.CellPosition(2);
  const uint32_t water = ArgbAt(broken, static_cast<int>(cell.x) + 22, static_cast<int>(cell.y) + 12);
  const uint32_t raft = ArgbAt(repaired, static_cast<int>(cell.x) + 22, static_cast<int>(cell.y) + 12);
  EXPECT_GT(Blue(water), Red(water)) << "open water";
  EXPECT_GT(Red(raft), Blue(raft)) << "wood";
}

}  // namespace
