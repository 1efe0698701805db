// Level 19 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 19, the magic staff, on the fake clock at 17 ms steps, from a profile
// that has level 19 open. Mad's first comic shows once the level timer passes 0.5 s; the druid's
// comic comes never before Loki's first five seconds and never while another is open; the script
// closes each by its "skip" button. Two seconds after the druid's, Loki teleports into the rock
// pocket with the staff (the staff on the meadow vanishes), where he stands while the fallen tree
// closes the pocket; the script presses the tree, and once the workers can reach him he is gone
// for good. The giant spider on the road, pressed at once, is driven away by the druid of the hut;
// only then does Mad's second comic show. Three stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/characters/loki39.h"
#include "game/characters/mad.h"
#include "game/characters/npc_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/road_woods.h"
#include "game/objects/spider_obstacle.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class Level19WonTest : public campaign::CampaignPlayer {};

TEST_F(Level19WonTest, LokiTakesTheStaffAndFleesOnceTheTreeIsClearedForThreeStars) {
  Game::Level* level = BootLevelOpen(19);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::Loki39*> lokis = game_test::ObjectsOn<Game::Loki39>(*level);
  const std::vector<Game::Staff39*> staffs = game_test::ObjectsOn<Game::Staff39>(*level);
  const std::vector<Game::Mad*> mads = game_test::ObjectsOn<Game::Mad>(*level);
  const std::vector<Game::RoadWoods*> woods = game_test::ObjectsOn<Game::RoadWoods>(*level);
  ASSERT_EQ(lokis.size(), 1u);
  ASSERT_EQ(staffs.size(), 1u);
  ASSERT_EQ(mads.size(), 1u);
  ASSERT_EQ(woods.size(), 1u);
  Game::Loki39& loki = *lokis[0];
  Game::Staff39& staff = *staffs[0];
  Game::Mad& mad = *mads[0];

  const auto windows = [&] { return game_test::ObjectsOn<Game::NPCDialog>(*level); };
  Handle<Game::GameObject> tree = Handle<Game::GameObject>::FromIndexCounted(woods[0]->selfIndex);
  // On the way: when each comic stood shown, the most windows open at once, every order given the
  // tree, and whether the staff vanished or Loki left too early.
  std::vector<float> comicsAt;
  int32_t presses = 0, mostWindows = 0;
  float spiderGoneAt = -1.0f;  // when the goal "drive away spider" was met
  bool shown = false, working = false, staffEarly = false, leftEarly = false;
  WatchSteps([&] {
    const std::vector<Game::NPCDialog*> open = windows();
    mostWindows = std::max(mostWindows, static_cast<int32_t>(open.size()));
    const bool showing = !open.empty() && open[0]->Appear == 1.0f && !open[0]->closing;
    if (showing && !shown) comicsAt.push_back(level->levelTime);
    if (spiderGoneAt < 0.0f && Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::DriveAwaySpider)->IsCompleted()) {
      spiderGoneAt = level->levelTime;
    }
    shown = showing;
    presses += !working && woods[0]->workProgress >= 0.0f ? 1 : 0;
    working = woods[0]->workProgress >= 0.0f;
    staffEarly = staffEarly || (staff.visible == 0 && loki.teleportCount == 0);
    leftEarly = leftEarly || (loki.teleportCount == 1 && loki.current.Get() == loki.teleport.Get() &&
                              level->objects.IndexOf(tree) >= 0 && woods[0]->workProgress < 0.0f);
  });
  ASSERT_TRUE(PlayLevel(19, *level));
  const float levelTime = level->levelTime;
  // Mad's first; his second once the spider is gone, which the druid of the hut makes short work
  // of; the druid's after Loki's first five seconds.
  ASSERT_EQ(comicsAt.size(), 3u) << "Mad's two and the druid's";
  EXPECT_GT(comicsAt[0], 0.5f);
  ASSERT_GE(spiderGoneAt, 0.0f) << "the druid drove the spider away";
  EXPECT_GE(comicsAt[1], spiderGoneAt) << "Mad's second comic waits for the spider";
  EXPECT_GE(comicsAt[2], 5.0f - 0.05f);
  EXPECT_EQ(mostWindows, 1) << "no two ever meet";
  EXPECT_EQ(mad.speechNumber, 2);
  EXPECT_TRUE(game_test::ObjectsOn<Game::SpiderObstacle>(*level).empty());
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(staffEarly);
  EXPECT_FALSE(leftEarly) << "he stays while the tree closes his pocket";
  EXPECT_EQ(staff.visible, 0);

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  RunUntil([&] { return loki.alpha == 0.0f; }, 600, "Loki gone with the staff");
  EXPECT_EQ(loki.teleportCount, 1);
  EXPECT_EQ(loki.alpha, 0.0f);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  tree = nullptr;
  End();
}

}  // namespace
