// Level 7, the old forest, end to end from the game's start-up on the fake clock: its row, briefing
// and layout load without an error line; a felled tree leaves its stone asleep while the druid
// warden's quest is open; a scripted player wins the level with three stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/buildings/druid_hut.h"
#include "game/characters/wardens.h"
#include "game/frontend/briefing_screen.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_time.h"
#include "game/objects/cole.h"
#include "game/objects/forest_restorator.h"
#include "game/objects/magic_acorn.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;
using testing::IsEmpty;

// Three tests that each boot the same level and differ in how far they drive it. The first only
// reads what was loaded, the second makes two clicks by hand, and the third leaves the play to
// PlayLevel while a per-step watcher notes times and flags that are judged after the win. Each
// gathers pointers to the level's objects by type once it is open and reads state straight from
// them, so the level must stay loaded until the last check.
constexpr int32_t kLevel = 7;

class Level7ForestTest : public campaign::CampaignPlayer {
 protected:
  // Asks the current level's panel afresh on each call, so it can be used only while a level is
  // open.
  static Handle<Game::GoalItem> GoalOf(Game::GoalKind kind) { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind); }
};

TEST_F(Level7ForestTest, ItsRowBriefingAndLayoutLoadWithoutAnErrorLine) {
  // This test boots twice: first to the level's screen for the row and texts, then, after End,
  // into the level itself for its objects.
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(kLevel)));
  const Game::LevelInfo& row = Game::gGame->levelsInfo.At(Game::BriefingRow(kLevel));
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::RestoreTrees)].target, 2);
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::CollectCole)].target, 1);
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::SpeakWithWarden)].target, 1);
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::CollectAcorns)].target, 3);
  EXPECT_EQ(row.goals[static_cast<int32_t>(Game::GoalKind::SpeakWithWarden2)].target, 1);
  // ElementsAre also fixes the count: a second prerequisite, or none, fails the check.
  EXPECT_THAT(row.goals[static_cast<int32_t>(Game::GoalKind::RestoreTrees)].prerequisites,
              testing::ElementsAre(static_cast<int32_t>(Game::GoalKind::SpeakWithWarden2)))
      << "the stones' goal waits for the warden's second cast";
  // Compared with its own key, so a lookup that merely hands the key back fails.
  EXPECT_NE(Game::gGame->stringsInfo.GetText("briefing level 7"), u"briefing level 7");
  EXPECT_THAT(LogErrors(), IsEmpty());
  End();

  Game::Level* level = BootLevelOpen(kLevel);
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
  const std::vector<Game::WardenDruid*> wardens = game_test::ObjectsOn<Game::WardenDruid>(*level);
  ASSERT_EQ(wardens.size(), 1u);
  EXPECT_TRUE(wardens[0]->questAvailable);
  EXPECT_TRUE(wardens[0]->reachable);
  EXPECT_FALSE(wardens[0]->speechFiles.IsEmpty()) << "his first speech";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level7ForestTest, AFelledTreeLeavesItsStoneAsleepWhileTheDruidWardensQuestIsOpen) {
  Game::Level* level = BootLevelOpen(kLevel);
  ASSERT_NE(level, nullptr);
  Step(2);
  // Checked first because the next line indexes the list at 0.
  ASSERT_EQ(game_test::ObjectsOn<Game::ForestRestorator>(*level).size(), 2u);
  Game::ForestRestorator& stone = *game_test::ObjectsOn<Game::ForestRestorator>(*level)[0];
  ASSERT_FALSE(stone.trees.IsEmpty());
  Game::Tree& tree = *stone.trees[0];

  ClickOn(tree);
  ASSERT_TRUE(RunUntil([&] { return tree.standing == 0; }, 2000, "the tree felled"));
  // The stone gets ten more steps after the fall to take note of its missing tree.
  Step(10);
  // Two separate facts: the stone has noticed the felled tree, yet it still can't be used.
  EXPECT_FALSE(stone.restored);
  EXPECT_FALSE(stone.usable) << "asleep until the warden's second cast";
  ClickOn(stone);
  Step(2);
  ASSERT_TRUE(stone.noteHint) << "the player is told why";
  EXPECT_EQ(stone.noteHint->Open, 1);
  EXPECT_EQ(stone.HintNote(), Game::gGame->stringsInfo.GetText("forest restorator held info"));
  // The equality above would also hold if both sides came back as the bare key; this rules that
  // out.
  EXPECT_NE(stone.HintNote(), u"forest restorator held info") << "the sample tells it";
  // With the two steps above this makes 30 since the click, so an order that started late would
  // still be seen.
  Step(28);
  // Progress below zero means no work has begun.
  EXPECT_LT(stone.workProgress, 0.0f) << "no cast ordered";
  // Both lists count: a cast could be waiting in the queue or already taken up.
  EXPECT_TRUE(level->druidTasks->queue.IsEmpty() && level->druidTasks->inProgress.IsEmpty());
  EXPECT_EQ(GoalOf(Game::GoalKind::RestoreTrees)->Progress(), 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Level7ForestTest, AScriptedPlayerWakesBothStonesAndHarvestsTheColeForThreeStars) {
  Game::Level* level = BootLevelOpen(kLevel);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  const std::vector<Game::ForestRestorator*> stones = game_test::ObjectsOn<Game::ForestRestorator>(*level);
  const std::vector<Game::MagicAcorn*> acorns = game_test::ObjectsOn<Game::MagicAcorn>(*level);
  ASSERT_EQ(game_test::ObjectsOn<Game::WardenDruid>(*level).size(), 1u);
  const Game::WardenDruid& warden = *game_test::ObjectsOn<Game::WardenDruid>(*level)[0];
  ASSERT_EQ(acorns.size(), 3u);
  // The warden's quest on the way: no stone takes a click before his second cast; each acorn's
  // release and the start of its fall, on the level's clock.
  bool stoneAwakeEarly = false;
  // -1 marks a moment not yet seen. Level time is never negative, so the first step that sees the
  // flag stores its time and later steps leave it alone.
  std::vector<float> released(acorns.size(), -1.0f), fell(acorns.size(), -1.0f);
  // Set before PlayLevel so that no step of play is missed. The lambda holds the locals above by
  // reference, and they outlive the play.
  WatchSteps([&] {
    for (const Game::ForestRestorator* stone : stones) {
      // Latched: a single early step is enough to fail the test, even if the stone is locked again
      // later.
      if (stone->usable && warden.speechNumber < 2) stoneAwakeEarly = true;
    }
    for (size_t i = 0; i < acorns.size(); ++i) {
      if (released[i] < 0.0f && acorns[i]->released) released[i] = level->levelTime;
      if (fell[i] < 0.0f && acorns[i]->falling) fell[i] = level->levelTime;
    }
  });
  ASSERT_TRUE(PlayLevel(kLevel, *level)) << "level 7 was not won; the level time is " << level->levelTime;
  // Taken right after the win, before ResultDialog is called, so the star limit is compared with
  // the winning time.
  const float levelTime = level->levelTime;
  EXPECT_FALSE(stoneAwakeEarly) << "the stones wait for the warden's second cast";
  EXPECT_EQ(warden.speechNumber, 2);
  // The acorns fall one after another: the first a second after the warden lets them go, each
  // next 5 to 10 seconds after the one before.
  std::vector<float> falls;
  for (size_t i = 0; i < acorns.size(); ++i) {
    ASSERT_GE(released[i], 0.0f) << i;
    EXPECT_FLOAT_EQ(released[i], released[0]) << "all at once";
    // An acorn that never fell keeps -1 here. Released at 40 s, it would give -41, sort to the
    // front and fail the first-fall check.
    falls.push_back(fell[i] - released[i]);
  }
  // The list follows object order, which need not be the order of falling. Delays of 8, 1 and 14.5
  // s sort to 1, 8 and 14.5, with gaps of 7 and 6.5 s; unsorted, the first gap would be -7 and
  // fail.
  std::sort(falls.begin(), falls.end());
  // Times are noted only once a step, so they can lag the real moment a little; the 0.05 s margin
  // takes that up.
  EXPECT_NEAR(falls[0], Game::WardenDruid::kFirstFall, 0.05f);
  for (size_t i = 1; i < falls.size(); ++i) {
    EXPECT_GE(falls[i] - falls[i - 1], Game::WardenDruid::kFallGapMin - 0.05f) << i;
    EXPECT_LE(falls[i] - falls[i - 1], Game::WardenDruid::kFallGapMax + 0.05f) << i;
  }
  for (const Game::GoalKind kind : {Game::GoalKind::SpeakWithWarden, Game::GoalKind::CollectAcorns,
                                    Game::GoalKind::SpeakWithWarden2, Game::GoalKind::RestoreTrees,
                                    Game::GoalKind::CollectCole}) {
    EXPECT_TRUE(GoalOf(kind)->IsCompleted()) << static_cast<int>(kind);
  }
  EXPECT_EQ(GoalOf(Game::GoalKind::CollectAcorns)->Progress(), 3);
  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
