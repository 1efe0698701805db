// Level 10 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 10, the sheep meadow, on the fake clock at 17 ms steps, from a profile
// that has level 10 open. The script presses every empty trough it can, and a sheep eating at one
// (the first at once, the next once the first pen has dropped its silver), until the level is won
// with three stars. On the way: a filled trough draws a sheep that eats there, the worker's catch
// ("farm_sheep") carries it into a pen and counts the goal, and the penned sheep drops a token.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
#include "game/objects/sheep.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_map_object.h"
#include "game/objects/sheep_plant.h"
#include "game/objects/treasure.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/won_level.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

// The middle of the object's touch rectangle (its own rectangle without one).
Point PressPoint(const Game::GameObject& object) {
  const Game::ObjectEditor* t = object.objectTemplate;
  if (t && t->TouchWidth > 0 && t->TouchHeight > 0) {
    return {object.x + t->TouchX + t->TouchWidth / 2.0f, object.y + t->TouchY + t->TouchHeight / 2.0f};
  }
  return {object.x + object.width / 2.0f, object.y + object.height / 2.0f};
}

class Level10WonTest : public won_level::WonLevelTest {};

TEST_F(Level10WonTest, FilledTroughsDrawTheSheepAndTwoCaughtIntoThePensWinThreeStars) {
  Game::Level* level = BootLevelOpen(10);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  const std::vector<Game::SheepFeeder*> feeders = game_test::ObjectsOn<Game::SheepFeeder>(*level);
  const std::vector<Game::SheepPlant*> pens = game_test::ObjectsOn<Game::SheepPlant>(*level);
  ASSERT_EQ(feeders.size(), 2u);
  ASSERT_EQ(pens.size(), 2u);
  Handle<Game::GoalItem> goal = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::GetSheep);
  ASSERT_TRUE(goal);

  const auto won = [level] { return static_cast<bool>(level->completion); };
  const auto press = [&](const Game::GameObject& object) {
    const Point at = PressPoint(object);
    Move(static_cast<int>(at.x), static_cast<int>(at.y));
    Click(static_cast<int>(at.x), static_cast<int>(at.y));
  };
  const int32_t catches = game_test::Plays("farm_sheep");
  bool ateAtAFilledTrough = false, tokenSeen = false, countedOnPenning = false;
  int32_t sheepPressed = 0, peak = 0;
  for (int step = 0; step < 20000 && !won(); ++step) {
    for (Game::SheepFeeder* feeder : feeders) {
      if (feeder->acceptsInput && feeder->reachable && feeder->workProgress < 0.0f) press(*feeder);
    }
    const std::vector<Game::Sheep*> herd = game_test::ObjectsOn<Game::Sheep>(*level);
    for (Game::Sheep* sheep : herd) {
      ateAtAFilledTrough = ateAtAFilledTrough || (sheep->state == Game::Sheep::kEating && sheep->feeder &&
                                                  sheep->feeder->filled);
      Game::SheepMapObject* catchable = sheep->mapObject.Get();
      const bool mayCatch = sheepPressed == 0 || tokenSeen;
      if (!mayCatch || !catchable || !catchable->acceptsInput || !catchable->reachable || catchable->workProgress >= 0.0f) {
        continue;
      }
      press(*catchable);
      if (catchable->workProgress >= 0.0f) ++sheepPressed;
      break;
    }
    Step();
    ASSERT_FALSE(HasFatalFailure());
    if (goal->Progress() > peak) {
      peak = goal->Progress();
      for (Game::Sheep* sheep : game_test::ObjectsOn<Game::Sheep>(*level)) {
        countedOnPenning = countedOnPenning || sheep->state == Game::Sheep::kPenned;
      }
    }
    tokenSeen = tokenSeen || !game_test::ObjectsOn<Game::TreasureSilver>(*level).empty();
  }
  ASSERT_TRUE(won()) << "level 10 was not won; the level time is " << level->levelTime;
  const float levelTime = level->levelTime;
  EXPECT_TRUE(ateAtAFilledTrough);
  EXPECT_TRUE(countedOnPenning);
  EXPECT_TRUE(tokenSeen) << "the first pen dropped silver";
  EXPECT_GE(game_test::Plays("farm_sheep"), catches + 2);
  EXPECT_TRUE(goal->IsCompleted());

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  goal = nullptr;
  End();
}

}  // namespace
