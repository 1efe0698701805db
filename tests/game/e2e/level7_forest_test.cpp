// Level 7, the old forest, end to end from the game's start-up on the fake clock: its row, briefing
// and layout load without an error line; a player fells a tree by a restorator and sends the druid
// to wake the stone, which regrows the tree and counts the restore goal.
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
#include "game/buildings/druid_hut.h"
#include "game/frontend/briefing_screen.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "game/objects/cole.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/magic_acorn.h"
#include "game/objects/tree.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;
using testing::IsEmpty;

constexpr int32_t kLevel = 7;
// One normal-mode profile, current, with level 7 open.
const std::string kPlayers =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
    std::to_string(Game::LevelSlotForLevel(kLevel)) + "=\"0\"/></player></players>";

class Level7ForestTest : public game_test::GameHarness {
 protected:
  Game::Level* BootLevel() {
    PutUserFile(Game::kPlayersFileName, kPlayers);
    Boot(SampleKit::FullSample(), BootTo::Level(kLevel));
    auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    EXPECT_NE(level, nullptr);
    return level;
  }
  // A player's click on the middle of the object.
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2);
    const int y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  }
  static Handle<Game::GoalItem> GoalOf(Game::GoalKind kind) { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind); }
};

TEST_F(Level7ForestTest, ItsRowBriefingAndLayoutLoadWithoutAnErrorLine) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(kLevel)));
  const Game::LevelInfo& row = Game::gGame->levelsInfo.At(Game::BriefingRow(kLevel));
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::RestoreTrees)].target, 2);
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::CollectCole)].target, 1);
  EXPECT_NE(Game::gGame->stringsInfo.GetText("briefing level 7"), u"briefing level 7");
  EXPECT_THAT(LogErrors(), IsEmpty());
  End();

  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  Step(2);
  const std::vector<Game::ForestRestorator*> stones = game_test::ObjectsOn<Game::ForestRestorator>(*level);
  ASSERT_EQ(stones.size(), 2u);
  for (const Game::ForestRestorator* stone : stones) {
    EXPECT_EQ(stone->trees.Count(), 3) << "three trees about each";
    EXPECT_TRUE(stone->restored);
  }
  EXPECT_EQ(game_test::ObjectsOn<Game::Cole>(*level).size(), 1u);
  EXPECT_EQ(game_test::ObjectsOn<Game::MagicAcorn>(*level).size(), 3u);
  EXPECT_EQ(game_test::ObjectsOn<Game::DruidHut>(*level).size(), 1u);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level7ForestTest, AFelledTreeWakesTheRestoratorAndTheDruidsCastRegrowsItAndCounts) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  Step(2);
  ASSERT_EQ(game_test::ObjectsOn<Game::ForestRestorator>(*level).size(), 2u);
  Game::ForestRestorator& stone = *game_test::ObjectsOn<Game::ForestRestorator>(*level)[0];
  ASSERT_FALSE(stone.trees.IsEmpty());
  Game::Tree& tree = *stone.trees[0];
  const Handle<Game::GoalItem> goal = GoalOf(Game::GoalKind::RestoreTrees);

  ClickOn(tree);
  ASSERT_TRUE(RunUntil([&] { return tree.standing == 0; }, 2000, "the tree felled"));
  ASSERT_TRUE(RunUntil([&] { return stone.acceptsInput != 0; }, 10, "the stone awake"));
  EXPECT_FALSE(stone.restored);
  EXPECT_EQ(goal->Progress(), 0);

  ClickOn(stone);
  ASSERT_TRUE(RunUntil([&] { return stone.restored != 0; }, 3000, "the druid's cast"));
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_TRUE(tree.growing || tree.standing);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level7ForestTest, AScriptedPlayerWakesBothStonesAndHarvestsTheColeForThreeStars) {
  Game::Level* level = BootLevel();
  ASSERT_NE(level, nullptr);
  Step(2);
  const Game::StarLimits limits = Game::StarLimitsOf(Game::gGame->levelsInfo.At(level->levelIndex), Game::CurrentGameMode());
  const std::vector<Game::ForestRestorator*> stones = game_test::ObjectsOn<Game::ForestRestorator>(*level);
  ASSERT_EQ(stones.size(), 2u);
  ASSERT_FALSE(stones[0]->trees.IsEmpty());
  ASSERT_FALSE(stones[1]->trees.IsEmpty());
  Game::Cole& bed = *game_test::ObjectsOn<Game::Cole>(*level)[0];
  // One tree by each stone is felled, once; then the stones and the bed until its cole is in,
  // whichever takes a click.
  std::vector<Game::MapObject*> once = {stones[0]->trees[0].Get(), stones[1]->trees[0].Get()};
  std::vector<Game::MapObject*> targets = {stones[0], stones[1], &bed};
  const Handle<Game::GoalItem> cole = GoalOf(Game::GoalKind::CollectCole);
  const auto won = [level] { return static_cast<bool>(level->completion); };
  const auto clickable = [](const Game::MapObject& target) {
    return target.acceptsInput && target.reachable && target.workProgress < 0.0f && target.questPassed;
  };
  for (int step = 0; step < 12000 && !won(); ++step) {
    Game::MapObject* next = nullptr;
    for (auto it = once.begin(); it != once.end() && !next; ++it) {
      if (clickable(**it)) {
        next = *it;
        once.erase(it);
      }
    }
    for (Game::MapObject* target : targets) {
      if (next) break;
      if (target == &bed && cole->Progress() > 0) continue;
      if (clickable(*target)) next = target;
    }
    if (next) {
      ClickOn(*next);
    } else {
      Step();
    }
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(won()) << "level 7 was not won; the level time is " << level->levelTime;
  EXPECT_LT(level->levelTime, limits[0]) << "three stars";
  EXPECT_TRUE(once.empty());
  EXPECT_TRUE(GoalOf(Game::GoalKind::RestoreTrees)->IsCompleted());
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
