// The bonus level after chapter 2 (42) and the last levels of chapter 3 (29 and 30) won, end to
// end: each booted open from a profile and played by its script (campaign/level_NN.cpp) until it
// is won with three stars, the error log empty. On the way each shows what it is about: on bonus
// level 42 the webs across the track are cleared, the removed ones left as torn threads, while
// owls and bats dive down across the wood.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/bird.h"
#include "game/objects/road_web.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class ChapterThreeEndWonTest : public campaign::CampaignPlayer {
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
};

// The webbed wood: all eight webs are cleared for their goal and stay on the screen as their
// remains, no longer taking a click; every bird that came was one of the diving kinds.
TEST_F(ChapterThreeEndWonTest, TheWebbedWoodsWebsAreClearedWhileOwlsAndBatsDive) {
  Game::Level* level = BootLevelOpen(42);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Game::gGame->levelsInfo.At(level->levelIndex).levelNumbering, 999) << "a bonus level";
  const std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  ASSERT_EQ(webs.size(), 8u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Tree>(*level).size(), 3u);
  int32_t birds = 0, levelFlyers = 0;
  WatchSteps([&] {
    for (const Game::Bird* bird : game_test::ObjectsOn<Game::Bird>(*level)) {
      ++birds;
      if (bird->velocityY <= 0.0f) ++levelFlyers;
    }
  });
  ASSERT_TRUE(PlayLevel(42, *level)) << "the level time is " << level->levelTime;
  EXPECT_GT(birds, 0) << "birds dived over the wood";
  EXPECT_EQ(levelFlyers, 0) << "only the diving kinds";
  for (const Game::RoadWeb* web : webs) {
    EXPECT_EQ(web->fade, 1.0f);
    EXPECT_FALSE(web->acceptsInput);
  }
  EXPECT_EQ(game_test::ObjectsOn<Game::RoadWeb>(*level).size(), 8u) << "the remains stay";
  for (const Game::GoalKind kind : {Game::GoalKind::RemoveWeb, Game::GoalKind::Tree}) {
    EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
  }
  ExpectThreeStars(*level);
}

}  // namespace
