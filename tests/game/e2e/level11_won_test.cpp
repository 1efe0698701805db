// Level 11 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 11, the river crossings with its chests, crate and pick to bring home, on the fake clock at 17 ms steps, from a profile
// that has level 11 open. The script presses the things to bring home, then each crossing, in the
// order a player mends them (the
// bridge, the pontoon three times, the rope bridge three times, then the stair and the fence
// beyond the river), whenever it can be reached, takes a click and has no work under way, until the
// level is won with three stars. On the way: no way across until the bridge stands, a worker
// crosses to the far bank, and the goals of the bridges and of the pontoon are met. Two runs from one start are the
// same step for step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/bridge.h"
#include "game/objects/pontoon.h"
#include "game/objects/quest_chest.h"
#include "game/objects/quest_item.h"
#include "game/objects/rope_bridge.h"
#include "presentation/map_grid.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

constexpr float kRiverEast = 610.0f;  // past the river's east bank
constexpr int32_t kFarColumn = 66;    // a cell of the far bank by the pontoon
constexpr int32_t kPontoonRow = 37;

struct RunResult {
  std::vector<float> times;  // the level time after every step, to the win
  float levelTime = 0.0f;
  int32_t presses = 0;
  int32_t stars = 0;
  bool crossedEarly = false;  // the far bank was reached before the bridge stood
  bool workerAcross = false;  // a worker stood on the far bank
  bool bridgesDone = false, pontoonDone = false, chestsDone = false;
  bool chestsPicked = false;
  Game::StarLimits limits{};
};

class Level11WonTest : public campaign::CampaignPlayer {
 protected:
  RunResult Play() {
    RunResult run;
    Game::Level* level = BootLevelOpen(11);
    if (!level) return run;
    run.limits = LimitsOf(*level);

    std::vector<Game::Bridge*> bridges = game_test::ObjectsOn<Game::Bridge>(*level);
    const std::vector<Game::Pontoon*> pontoons = game_test::ObjectsOn<Game::Pontoon>(*level);
    const std::vector<Game::RopeBridge*> ropeBridges = game_test::ObjectsOn<Game::RopeBridge>(*level);
    EXPECT_EQ(bridges.size(), 3u) << "the bridge, the stair, the fence";
    EXPECT_EQ(pontoons.size(), 1u);
    EXPECT_EQ(ropeBridges.size(), 1u);
    if (bridges.size() != 3u || pontoons.size() != 1u || ropeBridges.size() != 1u) return run;
    Game::Bridge& bridge = *bridges[0];
    // What the script orders worked on: the things to bring home and every crossing.
    std::vector<Game::MapObject*> ordered;
    for (Game::QuestItem* item : game_test::ObjectsOn<Game::QuestItem>(*level)) ordered.push_back(item);
    EXPECT_EQ(ordered.size(), 4u) << "two chests, the crate, the pick";
    const std::vector<Game::QuestChest*> chests = game_test::ObjectsOn<Game::QuestChest>(*level);
    ordered.insert(ordered.end(), bridges.begin(), bridges.end());
    ordered.push_back(pontoons[0]);
    ordered.push_back(ropeBridges[0]);
    const auto farBank = [&] {
      return (level->levelMap->cellFlags[kPontoonRow * kGridColumns + kFarColumn] & kCellReachable) != 0;
    };
    const auto won = [level] { return Won(*level); };

    // On the way: every order the script gives, the level time after every frame, whether the far
    // bank was reached before the bridge stood and whether a worker walked over.
    std::vector<bool> working(ordered.size(), false);
    WatchSteps([&] {
      for (size_t i = 0; i < ordered.size(); ++i) {
        run.presses += !working[i] && ordered[i]->workProgress >= 0.0f ? 1 : 0;
        working[i] = ordered[i]->workProgress >= 0.0f;
      }
      if (won()) return;
      run.times.push_back(level->levelTime);
      run.crossedEarly = run.crossedEarly || (farBank() && bridge.repairProgress < 1.0f);
      for (Game::Worker* worker : game_test::ObjectsOn<Game::Worker>(*level)) {
        run.workerAcross = run.workerAcross || worker->x > kRiverEast;
      }
    });
    if (!PlayLevel(11, *level)) return run;
    run.levelTime = level->levelTime;
    const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
    run.bridgesDone = goals.GoalOfKind(Game::GoalKind::Bridge)->IsCompleted();
    run.pontoonDone = goals.GoalOfKind(Game::GoalKind::Pontoon)->IsCompleted();
    run.chestsDone = goals.GoalOfKind(Game::GoalKind::QuestChest)->IsCompleted();
    run.chestsPicked = chests.size() == 2u && std::all_of(chests.begin(), chests.end(), [](Game::QuestChest* chest) {
                         return chest->pickProgress == 1.0f;
                       });

    Game::LevelCompletedDialog* dialog = nullptr;
    const bool counted = RunUntil(
        [&] {
          auto* completion = dynamic_cast<Game::LevelCompletedManager*>(level->completion.Get());
          dialog = completion ? completion->dialog.Get() : nullptr;
          return dialog && dialog->landed && dialog->fanfarePlayed;
        },
        1000, "the dialog landed and counted");
    if (!counted) return run;
    run.stars = dialog->stars;
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
    End();
    return run;
  }
};

TEST_F(Level11WonTest, TheCrossingsMendedOneAfterAnotherWinThreeStarsAndTwoRunsAreAlike) {
  const RunResult played = Play();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(played.stars, 3);
  EXPECT_LT(played.levelTime, played.limits[0]);
  EXPECT_EQ(played.presses, 13)
      << "two chests, a crate, a pick, one bridge, three pontoon orders, three rope bridge orders, a stair, a fence";
  EXPECT_FALSE(played.crossedEarly) << "no way across before a crossing stands";
  EXPECT_TRUE(played.workerAcross) << "a worker walked to the far bank";
  EXPECT_TRUE(played.bridgesDone);
  EXPECT_TRUE(played.pontoonDone);
  EXPECT_TRUE(played.chestsDone) << "both chests brought home";
  EXPECT_TRUE(played.chestsPicked);

  const RunResult again = Play();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(again.times, played.times);
  EXPECT_EQ(again.presses, played.presses);
}

}  // namespace
