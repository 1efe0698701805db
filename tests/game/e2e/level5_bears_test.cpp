// Level 5, the bears' caves, end to end: the sample runs headless from the game's own start-up to
// level 5 on the fake clock at 17 ms steps, from a profile that has level 5 open, and the
// campaign's scripted player presses the polar bear in the pass as soon as it takes a press, and
// each empty trough as soon as it does. The bear's road opens and a worker walks it to the far
// trough; once the troughs are full, a bear comes within the next 30 s of play and eats, and the
// level is won with three stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "presentation/map_grid.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/buildings/build_place.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/bear_feeder.h"
#include "game/objects/bear_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class Level5BearsTest : public campaign::CampaignPlayer {};

TEST_F(Level5BearsTest, TheFedBearOpensThePassTheTroughsAreFilledAndABearEatsWithinThirtySecondsForThreeStars) {
  Game::Level* level = BootLevelOpen(5);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::BearObstacle*> bears = game_test::ObjectsOn<Game::BearObstacle>(*level);
  const std::vector<Game::BearFeeder*> feeders = game_test::ObjectsOn<Game::BearFeeder>(*level);
  const std::vector<Game::BuildPlace*> lots = game_test::ObjectsOn<Game::BuildPlace>(*level);
  ASSERT_EQ(bears.size(), 1u);
  ASSERT_EQ(feeders.size(), 2u);
  ASSERT_EQ(lots.size(), 1u);
  Handle<Game::BearObstacle> bear = Handle<Game::BearObstacle>::FromIndexCounted(bears[0]->selfIndex);
  Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  Handle<Game::GoalItem> driveAway = goals.GoalOfKind(Game::GoalKind::DriveAwayBear);
  Handle<Game::GoalItem> feed = goals.GoalOfKind(Game::GoalKind::FeedAndHealBear);
  ASSERT_EQ(driveAway->Progress(), 0);
  // The middle of the pass, rows 39 to 46 of the ridge's columns 54 to 59.
  const auto passClosed = [level] {
    return (level->levelMap->cellFlags[43 * kGridColumns + 56] & kCellBlocked) != 0;
  };
  EXPECT_TRUE(passClosed()) << "the bear closes the pass";
  EXPECT_EQ(Handle<Game::BearLevelManager>::DynamicCast(level->BearManager())->feeders.Count(), 2);

  bool bearOrdered = false, walkedThePass = false, openedInTheStep = false;
  std::vector<bool> troughOrdered(feeders.size(), false);
  float roadOpenedAt = -1.0f, ateAt = -1.0f, troughsOpenAt = -1.0f;
  WatchSteps([&] {
    bearOrdered = bearOrdered || bear->workProgress >= 0.0f;
    if (roadOpenedAt < 0.0f && !bear->present) {
      roadOpenedAt = level->levelTime;
      openedInTheStep = !passClosed();
    }
    for (size_t i = 0; i < feeders.size(); ++i) {
      const Game::BearFeeder& feeder = *feeders[i];
      if (troughsOpenAt < 0.0f && feeder.acceptsInput) troughsOpenAt = level->levelTime;
      troughOrdered[i] = troughOrdered[i] || feeder.workProgress >= 0.0f;
      if (ateAt < 0.0f && feeder.BearEats() && feeder.bearAlpha > 0.0f) ateAt = level->levelTime;
    }
    for (const Game::Worker* worker : game_test::ObjectsOn<Game::Worker>(*level)) {
      walkedThePass = walkedThePass || worker->x > 640.0f;
    }
  });
  ASSERT_TRUE(PlayLevel(5, *level));
  const float levelTime = level->levelTime;
  EXPECT_TRUE(bearOrdered);
  EXPECT_GT(roadOpenedAt, 0.0f);
  EXPECT_TRUE(openedInTheStep) << "the pass opens in the step the bear is fed";
  EXPECT_TRUE(driveAway->IsCompleted());
  EXPECT_FALSE(game_test::ObjectsOn<Game::BearObstacle>(*level).size()) << "the bear has left";
  EXPECT_TRUE(walkedThePass) << "a worker walked through to the far trough";
  EXPECT_EQ(troughOrdered, std::vector<bool>(feeders.size(), true));
  ASSERT_GT(ateAt, 0.0f) << "a bear ate";
  EXPECT_GT(troughsOpenAt, roadOpenedAt) << "locked until the road's goal is done";
  EXPECT_LE(ateAt - troughsOpenAt, 30.0f + 1.0f) << "the first visit after the troughs opened, and its fade-in";
  EXPECT_EQ(feed->Progress(), 1);
  EXPECT_EQ(lots[0]->available, 1) << "the lot beyond the pass is free";

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  bear = nullptr;
  driveAway = feed = nullptr;
  End();
}

}  // namespace
