// The last levels of the east (36 to 40) and the bonus level after chapter 4 (44) won, end to end:
// each booted open from a profile and played by its script (campaign/level_NN.cpp) until it is
// won with three stars, the error log empty. On the way each shows what it is about: on level 36
// the webs shut the wood's gaps until they are cut, one glade after another.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/road_web.h"
#include "game/objects/super_spider.h"
#include "game/objects/super_spider_nest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class LastLevelsWonTest : public campaign::CampaignPlayer {
 protected:
  // The won level's dialog shows three stars within the first star time, and nothing was logged
  // as an error.
  void ExpectThreeStars(Game::Level& level) {
    const float levelTime = level.levelTime;
    Game::LevelCompletedDialog* dialog = ResultDialog(level);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stars, 3);
    EXPECT_LT(levelTime, LimitsOf(level)[0]) << levelTime;
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
  }
  void ExpectGoalsDone(std::initializer_list<Game::GoalKind> kinds) {
    for (const Game::GoalKind kind : kinds) {
      EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
    }
  }
};

// The webbed wood: only the first web can be reached at the start; the glade beyond each web, and
// what stands in it, is out of reach until that web is cut.
TEST_F(LastLevelsWonTest, TheWebbedWoodsGladesOpenOneWebAtATime) {
  Game::Level* level = BootLevelOpen(36);
  ASSERT_NE(level, nullptr);
  // West to east: the big web before the north-western clearing, the web by the home glade, the
  // web before the north glade.
  std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  std::sort(webs.begin(), webs.end(), [](const Game::RoadWeb* a, const Game::RoadWeb* b) { return a->x < b->x; });
  const std::vector<Game::SuperSpiderNest*> nests = game_test::ObjectsOn<Game::SuperSpiderNest>(*level);
  ASSERT_EQ(webs.size(), 3u);
  ASSERT_EQ(nests.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::SuperSpider>(*level).size(), 1u);
  std::vector<Game::Tree*> clearing;  // the trees of the north-western clearing
  for (Game::Tree* tree : game_test::ObjectsOn<Game::Tree>(*level)) {
    if (tree->x < 320.0f && tree->y < 150.0f) clearing.push_back(tree);
  }
  ASSERT_EQ(clearing.size(), 3u);
  Step();
  EXPECT_EQ(webs[1]->reachable, 1) << "the web by the home glade";
  EXPECT_EQ(webs[0]->reachable, 0) << "the big web, beyond the middle glade";
  EXPECT_EQ(webs[2]->reachable, 0) << "the web before the north glade";
  EXPECT_EQ(nests[0]->reachable, 0) << "in the north glade";
  // A glade is reached only once the web before it is gone.
  bool nestEarly = false, clearingEarly = false, middleEarly = false;
  WatchSteps([&] {
    middleEarly |= (webs[0]->reachable || webs[2]->reachable) && webs[1]->fade < 1.0f;
    nestEarly |= nests[0]->reachable && webs[2]->fade < 1.0f;
    for (const Game::Tree* tree : clearing) clearingEarly |= tree->reachable && webs[0]->fade < 1.0f;
  });
  ASSERT_TRUE(PlayLevel(36, *level)) << "the level time is " << level->levelTime;
  EXPECT_FALSE(middleEarly);
  EXPECT_FALSE(nestEarly);
  EXPECT_FALSE(clearingEarly);
  ExpectGoalsDone({Game::GoalKind::RemoveWeb, Game::GoalKind::RemoveSpiderNest, Game::GoalKind::Wood});
  ExpectThreeStars(*level);
}

}  // namespace
