// Level 14 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 14, the coast, on the fake clock at 17 ms steps, from a profile that has
// level 14 open. The script presses the broken ferry, then, once it is mended, an oak on the island
// (a worker crosses, fells it and carries the wood back across), then the ship whenever it takes a
// click and no work is under way, until the level is won with three stars. On the way: no way to
// the island before the repair, the ferry there and back once, and the finished ship sailing off
// along its path; the goals of the ferry and of the ship are met.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_time.h"
#include "game/objects/ship.h"
#include "game/objects/shuttle_station.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class Level14WonTest : public campaign::CampaignPlayer {};

TEST_F(Level14WonTest, TheFerryMendedCarriesAWorkerToTheIslandAndBackAndTheShipSailsForThreeStars) {
  Game::Level* level = BootLevelOpen(14);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::ShuttleStation*> ferries = game_test::ObjectsOn<Game::ShuttleStation>(*level);
  const std::vector<Game::Ship*> ships = game_test::ObjectsOn<Game::Ship>(*level);
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(*level);
  ASSERT_EQ(ferries.size(), 1u);
  ASSERT_EQ(ships.size(), 1u);
  ASSERT_EQ(trees.size(), 2u);
  Game::ShuttleStation& ferry = *ferries[0];
  Game::Ship& ship = *ships[0];
  Game::Tree& oak = *trees[0];
  ASSERT_TRUE(ship.path) << "its path \"ship_path_1\" is on the level";
  EXPECT_EQ(ferry.usable, 1);
  Step();
  EXPECT_EQ(oak.reachable, 0) << "across the water";
  EXPECT_EQ(ferry.reachable, 1);
  EXPECT_EQ(ship.reachable, 1);

  // On the way: every order given the ferry, the oak and the ship, whether the island was reached
  // before the repair, and the most trips the ferry made.
  const int32_t crossings = game_test::Plays("ferry_work");
  int32_t presses = 0, mostTrips = 0;
  bool islandReachedEarly = false;
  bool working[3] = {};
  WatchSteps([&] {
    const Game::MapObject* const ordered[3] = {&ferry, &oak, &ship};
    for (int32_t i = 0; i < 3; ++i) {
      presses += !working[i] && ordered[i]->workProgress >= 0.0f ? 1 : 0;
      working[i] = ordered[i]->workProgress >= 0.0f;
    }
    islandReachedEarly = islandReachedEarly || (oak.reachable && ferry.repairProgress < 1.0f);
    mostTrips = std::max(mostTrips, ferry.tripCount);
  });
  ASSERT_TRUE(PlayLevel(14, *level));
  const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  for (const Game::GoalKind kind :
       {Game::GoalKind::TalkFisherman, Game::GoalKind::RepairFences, Game::GoalKind::TalkFishermanComplete}) {
    EXPECT_TRUE(goals.GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
  }
  const float levelTime = level->levelTime;
  EXPECT_EQ(presses, 4) << "the ferry, the oak and the ship's two stages";
  EXPECT_FALSE(islandReachedEarly) << "no way to the island before the repair";
  EXPECT_EQ(oak.standing, 0) << "felled";
  EXPECT_EQ(mostTrips, 2) << "there and back";
  EXPECT_EQ(game_test::Plays("ferry_work"), crossings + 2);
  EXPECT_FALSE(ferry.passenger) << "free again";
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::RepairShuttle)->IsCompleted());
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::BuildShip)->IsCompleted());

  // The ship puts to sea: its offset grows along the path, its box stays on the slipway.
  const float slipwayX = ship.x;
  RunUntil([&] { return ship.sailFactor == 1.0f; }, 400, "the ship under full sail");
  EXPECT_GT(ship.sailOffsetX, 60.0f);
  EXPECT_TRUE(ship.wave->moving);
  EXPECT_EQ(ship.x, slipwayX);

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  End();
}

}  // namespace
