// The sample levels won from their goals alone, in every order the seeded explorer tries.
//
// GoalPlayerTest wins each level of the sample tree (the levels the data has: a new level joins by
// itself) within ten times its one-star time of level time. ExplorerTest plays a random prefix of
// two seeds on each level before the goal player takes over, in the default suite; ExplorerDeepTest plays
// twenty seeds a level under the "explore" label. A failing run prints its seed, its presses and the
// level's state. Two runs of one seed are alike frame for frame, and alike after a run of another
// level; a level copied to have a dead end (level 17 with the vendor's talk credited only after
// his ring is found) is found so, and a level whose only free lot a prefix has built on is won by
// pulling a building down (level 15 copied so that its one worker can put up a stone factory).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/objects_info.h"
#include "game/buildings/building_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/bear_obstacle.h"
#include "game/objects/road_stone.h"
#include "tests/game/e2e/campaign/goal_player.h"
#include "tests/support/test_support.h"

namespace {

// The levels of the sample tree: every "level_<n>" file of its levels folder, in number order.
std::vector<int32_t> SampleLevels() {
  std::vector<int32_t> levels;
  const std::filesystem::path folder = testing_support::SampleDir() / "data" / "settings" / "levels";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string head = "level_";
    const size_t dot = name.find('.');
    if (name.rfind(head, 0) != 0 || dot == std::string::npos || dot <= head.size()) continue;
    const std::string number = name.substr(head.size(), dot - head.size());
    if (number.find_first_not_of("-0123456789") != std::string::npos) continue;  // the metadata files
    levels.push_back(std::stoi(number));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

std::string LevelName(const testing::TestParamInfo<int32_t>& info) {
  return info.param < 0 ? "level_minus" + std::to_string(-info.param) : "level_" + std::to_string(info.param);
}

// The bound of level time every run is held to.
constexpr float kOneStarTimes = 10.0f;

class GoalPlayerLevel : public campaign::GoalPlayer, public testing::WithParamInterface<int32_t> {
 protected:
  // Seeds first .. first + count - 1, each on a fresh boot of the level.
  void ExploreSeeds(uint64_t first, uint64_t count) {
    for (uint64_t seed = first; seed < first + count; ++seed) {
      Game::Level* level = BootLevelOpen(GetParam());
      ASSERT_NE(level, nullptr);
      const Outcome outcome = Explore(*level, seed, kOneStarTimes * OneStarTime(*level));
      EXPECT_TRUE(outcome.won) << outcome.report;
      End();
    }
  }
};

using GoalPlayerTest = GoalPlayerLevel;
using ExplorerTest = GoalPlayerLevel;
using ExplorerDeepTest = GoalPlayerLevel;

TEST_P(GoalPlayerTest, WinsTheLevelFromItsGoalsWithinTenTimesItsOneStarTime) {
  Game::Level* level = BootLevelOpen(GetParam());
  ASSERT_NE(level, nullptr);
  const float bound = kOneStarTimes * OneStarTime(*level);
  ASSERT_GT(bound, 0.0f) << "the level has no star times";
  const Outcome outcome = PlayFromGoals(*level, bound);
  EXPECT_TRUE(outcome.won) << outcome.report;
  RecordProperty("level_seconds", std::to_string(outcome.gameSeconds));
}

TEST_P(ExplorerTest, TwoSeedsOfRandomPlayLeaveTheLevelWinnable) { ExploreSeeds(1, 2); }

TEST_P(ExplorerDeepTest, TwentySeedsOfRandomPlayLeaveTheLevelWinnable) { ExploreSeeds(1001, 20); }

INSTANTIATE_TEST_SUITE_P(SampleLevels, GoalPlayerTest, testing::ValuesIn(SampleLevels()), LevelName);
INSTANTIATE_TEST_SUITE_P(SampleLevels, ExplorerTest, testing::ValuesIn(SampleLevels()), LevelName);
INSTANTIATE_TEST_SUITE_P(SampleLevels, ExplorerDeepTest, testing::ValuesIn(SampleLevels()), LevelName);

class ExplorerRunTest : public campaign::GoalPlayer {
 protected:
  // Seed `seed` explored on a fresh boot of level n, won: the digest of every frame.
  std::vector<uint64_t> ExploreDigests(int32_t n, uint64_t seed) {
    std::vector<uint64_t> digests;
    Game::Level* level = BootLevelOpen(n);
    if (!level) return digests;
    WatchSteps([&] { digests.push_back(FrameDigest()); });
    const Outcome outcome = Explore(*level, seed, kOneStarTimes * OneStarTime(*level));
    EXPECT_TRUE(outcome.won) << outcome.report;
    WatchSteps({});
    End();
    return digests;
  }
};

// One seed played twice from the same start: the same presses and the same frames.
TEST_F(ExplorerRunTest, OneSeedPlaysTheSameRunFrameForFrame) {
  std::vector<uint64_t> runs[2];
  std::vector<std::string> presses[2];
  for (int run = 0; run < 2; ++run) {
    runs[run] = ExploreDigests(17, 7);
    presses[run] = PrefixLog();
  }
  EXPECT_FALSE(presses[0].empty());
  EXPECT_EQ(presses[0], presses[1]);
  EXPECT_EQ(runs[0].size(), runs[1].size());
  EXPECT_TRUE(runs[0] == runs[1]) << "two runs of one seed differ";
}

// What a run leaves behind does not reach the next: a seed of level 10 (whose troughs the goal
// player fills when nothing else is to be done) plays the same frames first and after a run of
// level 2 in the same process, as in a shard of the explorer and alone.
TEST_F(ExplorerRunTest, OneSeedPlaysTheSameRunAfterAnotherLevel) {
  const std::vector<uint64_t> first = ExploreDigests(10, 1005);
  ExploreDigests(2, 1001);
  const std::vector<uint64_t> after = ExploreDigests(10, 1005);
  ASSERT_FALSE(first.empty());
  size_t same = 0;
  while (same < first.size() && same < after.size() && first[same] == after[same]) ++same;
  EXPECT_TRUE(first == after) << "level 10 after level 2 parts from level 10 first at frame " << same << " of "
                              << first.size();
}

// Level 17 copied to have a dead end: its "talk vendor" goal counts only once the ring is found,
// so a talk before that is lost and the vendor talks no more. The goal player alone finds the ring
// first and wins; the explorer finds a seed that talks first and reports the level unwinnable.
TEST_F(ExplorerRunTest, FindsTheDeadEndOfALevelWhoseTalkCountsOnlyAfterTheRing) {
  const auto boot = [&]() -> Game::Level* {
    Game::Level* level = BootLevelOpen(17);
    if (!level) return nullptr;
    Game::GoalInfo& talk = Game::gGame->levelsInfo.levels.At(level->levelIndex)
                               .goals.At(static_cast<int32_t>(Game::GoalKind::TalkVendor));
    talk.prerequisites.Append(static_cast<int32_t>(Game::GoalKind::CollectQuestRing));
    return level;
  };
  {
    Game::Level* level = boot();
    ASSERT_NE(level, nullptr);
    const Outcome alone = PlayFromGoals(*level, kOneStarTimes * OneStarTime(*level));
    EXPECT_TRUE(alone.won) << alone.report;
    End();
  }
  uint64_t found = 0;
  std::string report;
  for (uint64_t seed = 1; seed <= 20 && !found; ++seed) {
    Game::Level* level = boot();
    ASSERT_NE(level, nullptr);
    const Outcome outcome = Explore(*level, seed, 2.0f * OneStarTime(*level));
    if (!outcome.won) {
      found = seed;
      report = outcome.report;
    }
    End();
  }
  ASSERT_NE(found, 0u) << "no seed of twenty found the dead end";
  EXPECT_NE(report.find("seed " + std::to_string(found)), std::string::npos) << report;
  EXPECT_NE(report.find("press Vendor"), std::string::npos) << report;
  EXPECT_NE(report.find("open goal \"talk vendor\""), std::string::npos) << report;
}

// Level 15 without its boulders, and its stone factory put up by one worker. Seed 1002's prefix
// spends the stone and builds on the one free lot; the stone pillar's stone can then come only
// from a stone factory, so the goal player pulls down a building on a lot by the demolition button
// and puts the factory there, and wins.
TEST_F(ExplorerRunTest, PullsDownABuildingNoGoalNeedsToPutAFactoryOnItsLot) {
  Game::Level* level = BootLevelOpen(15);
  ASSERT_NE(level, nullptr);
  game_test::RemoveAllOf<Game::RoadStone>(*level);
  ASSERT_TRUE(game_test::ObjectsOn<Game::RoadStone>(*level).empty());
  const Game::ObjectInfo& factory = Game::gGame->objectsInfo[Game::ObjectKind::StoneFactory1];
  Game::gGame->objectsInfo[Game::ObjectKind::StoneFactory1].peopelsCost = 1;
  bool demolished = false;
  WatchSteps([&] {
    for (Game::BuildingObject* building : game_test::ObjectsOn<Game::BuildingObject>(*level)) {
      demolished = demolished || building->demolishing;
    }
  });
  const Outcome outcome = Explore(*level, 1002, kOneStarTimes * OneStarTime(*level));
  WatchSteps({});
  EXPECT_TRUE(outcome.won) << outcome.report;
  EXPECT_TRUE(demolished) << "no building was pulled down";
  size_t factories = 0;
  for (Game::BuildingObject* building : game_test::ObjectsOn<Game::BuildingObject>(*level)) {
    factories += building->objectInfo == &factory && building->buildPlace ? 1 : 0;
  }
  EXPECT_EQ(factories, 1u) << "no stone factory stands on a lot";
}

// A level whose goal has nothing on the map that can count for it is reported at once, the goal
// and the reason named, not played until the time runs out.
TEST_F(ExplorerRunTest, ALevelWhoseGoalHasNoObjectIsReportedWithTheGoal) {
  Game::Level* level = BootLevelOpen(5);
  ASSERT_NE(level, nullptr);
  game_test::RemoveAllOf<Game::BearObstacle>(*level);
  ASSERT_TRUE(game_test::ObjectsOn<Game::BearObstacle>(*level).empty());
  const Outcome outcome = PlayFromGoals(*level, kOneStarTimes * OneStarTime(*level));
  EXPECT_FALSE(outcome.won);
  EXPECT_EQ(outcome.gameSeconds, 0.0f) << "reported before any play";
  EXPECT_NE(outcome.report.find("\"drive away bear\""), std::string::npos) << outcome.report;
  EXPECT_NE(outcome.report.find("no object on the level that can count for it"), std::string::npos) << outcome.report;
}

}  // namespace
