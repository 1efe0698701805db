// Level 17 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 17, the caves, on the fake clock at 17 ms steps, from a profile that has
// it open. The script talks to the vendor (his comic skipped), searches the cave mouths one by one
// until the ring is found and carried to him (his dialogue then opens by itself over the paused
// level and is skipped), has the druid light the air totem and the workers fetch the sword key it
// reveals, until the level is won with three stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/players_file.h"
#include "game/characters/vendor.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "game/objects/cave_entrance.h"
#include "game/objects/hidden_sword_key.h"
#include "game/objects/totem.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class Level17WonTest : public campaign::CampaignPlayer {
 protected:
  static bool Locked(const Game::MapObject& object) {
    return object.acceptsInput == 0 && object.highlightsOnHover == 0 && object.interactive == 0;
  }
};

TEST_F(Level17WonTest, TheVendorGetsHisRingBackAndTheTotemsKeyIsFetchedForThreeStars) {
  Game::Level* level = BootLevelOpen(17);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  const std::vector<Game::Vendor*> vendors = game_test::ObjectsOn<Game::Vendor>(*level);
  const std::vector<Game::Totem*> totems = game_test::ObjectsOn<Game::Totem>(*level);
  const std::vector<Game::HiddenSwordKey*> keys = game_test::ObjectsOn<Game::HiddenSwordKey>(*level);
  ASSERT_EQ(vendors.size(), 1u);
  ASSERT_EQ(totems.size(), 1u);
  ASSERT_EQ(keys.size(), 1u);
  Game::Vendor& vendor = *vendors[0];
  EXPECT_EQ(vendor.speechNumber, 0);

  bool pausedByRing = false;
  WatchSteps([&] { pausedByRing = pausedByRing || (vendor.speechNumber == 1 && level->paused); });
  ASSERT_TRUE(PlayLevel(17, *level));
  const float levelTime = level->levelTime;
  const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  for (const Game::GoalKind kind :
       {Game::GoalKind::TalkVendor, Game::GoalKind::CollectQuestRing, Game::GoalKind::FindHiddenSwordKey}) {
    EXPECT_TRUE(goals.GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
  }
  EXPECT_EQ(vendor.speechNumber, 1);
  EXPECT_TRUE(Locked(vendor)) << "after his talk";
  EXPECT_TRUE(pausedByRing) << "the ring's dialogue opened by itself over the paused level";
  EXPECT_EQ(level->paused, 0) << "running again";

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  End();
}

// A player may search the cave mouths before speaking with the vendor: the ring then comes first,
// his dialogue opens by itself, and his talk after it still counts.
TEST_F(Level17WonTest, TheRingFoundBeforeTheVendorsFirstTalkStillWinsTheLevel) {
  Game::Level* level = BootLevelOpen(17);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Vendor*> vendors = game_test::ObjectsOn<Game::Vendor>(*level);
  ASSERT_EQ(vendors.size(), 1u);
  Game::Vendor& vendor = *vendors[0];
  const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  Game::GoalItem& talk = *goals.GoalOfKind(Game::GoalKind::TalkVendor);
  Game::GoalItem& ring = *goals.GoalOfKind(Game::GoalKind::CollectQuestRing);
  bool ringFirst = false;
  WatchSteps([&] { ringFirst = ringFirst || (ring.IsCompleted() && talk.Progress() == 0); });
  // The cave mouths first, the vendor only once none is left to search.
  const auto targets = [&] {
    std::vector<Game::MapObject*> found;
    for (Game::CaveEntrance* entrance : game_test::ObjectsOn<Game::CaveEntrance>(*level)) found.push_back(entrance);
    found.push_back(&vendor);
    for (Game::Totem* totem : game_test::ObjectsOn<Game::Totem>(*level)) found.push_back(totem);
    for (Game::HiddenSwordKey* key : game_test::ObjectsOn<Game::HiddenSwordKey>(*level)) found.push_back(key);
    return found;
  };
  ASSERT_TRUE(PlayQuests(*level, [&] { return Won(*level); }, targets, 30000)) << "at " << level->levelTime;
  EXPECT_TRUE(ringFirst);
  EXPECT_TRUE(talk.IsCompleted());
  EXPECT_TRUE(Locked(vendor)) << "after his talk";
  EXPECT_EQ(level->paused, 0);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  End();
}

}  // namespace
