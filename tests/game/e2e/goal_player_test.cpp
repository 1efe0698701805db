// The sample levels won from their goals alone, in every order the seeded explorer tries.
//
// GoalPlayerTest wins each level of the sample tree (the levels the data has: a new level joins by
// itself) within ten times its one-star time of level time. ExplorerTest plays a random prefix of
// two seeds on each level before the goal player takes over, in the default suite;
// ExplorerDeepTest plays twenty seeds a level under the "explore" label. A failing run prints its
// seed, its presses and the level's state; a run that ends in a dead end the game still allows
// (KnownDeadEnd) is noted instead. Two runs of one seed are alike frame for frame, and alike after
// a run of another level; the prefix presses the HUD's buttons, refused objects and work under
// way; the goal player fills a trough only while the catches it is for can be paid, and pulls a
// broken building it cannot repair down before a healthy one, and builds again on the lot of a box
// of decorations whose house is gone; a failing report names what an open goal lacks. A level copied to have a dead end (level 17 with the vendor's talk credited only
// after his ring is found) is found so, and a level whose only free lot a prefix has built on is
// won by pulling a building down (level 15 copied so that its one worker can put up a stone
// factory).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/objects_info.h"
#include "game/buildings/building_object.h"
#include "game/level/level.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/bear_obstacle.h"
#include "game/objects/box_with_decorations.h"
#include "game/objects/road_stone.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_map_object.h"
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

// The dead end the game still lets a player into: a resource that nothing on the level brings
// again spent on other things, level 15's stone (its one worker cannot put up a stone factory)
// before the stone pillar is repaired. A lost run that ends in it is noted, not failed.
bool KnownDeadEnd(int32_t level, const std::string& report) {
  return level == 15 && report.find("open goal \"repair stone pillar\"") != std::string::npos;
}

class GoalPlayerLevel : public campaign::GoalPlayer, public testing::WithParamInterface<int32_t> {
 protected:
  // Seeds first .. first + count - 1, each on a fresh boot of the level.
  void ExploreSeeds(uint64_t first, uint64_t count) {
    for (uint64_t seed = first; seed < first + count; ++seed) {
      Game::Level* level = BootLevelOpen(GetParam());
      ASSERT_NE(level, nullptr);
      const Outcome outcome = Explore(*level, seed, kOneStarTimes * OneStarTime(*level));
      if (!outcome.won && KnownDeadEnd(GetParam(), outcome.report)) {
        std::printf("a known dead end, seed %llu on level %d\n", static_cast<unsigned long long>(seed), GetParam());
      } else {
        EXPECT_TRUE(outcome.won) << outcome.report;
      }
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
  // Seed `seed` explored on a fresh boot of level n within twice its one-star time, won or not:
  // the digest of every frame.
  std::vector<uint64_t> ExploreDigests(int32_t n, uint64_t seed) {
    std::vector<uint64_t> digests;
    Game::Level* level = BootLevelOpen(n);
    if (!level) return digests;
    WatchSteps([&] { digests.push_back(FrameDigest()); });
    Explore(*level, seed, 2.0f * OneStarTime(*level));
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

// Besides the orders it can give, the random prefix presses what a player may press and the game
// refuses or answers otherwise: the demolition button and, in its mode, what it would pull down
// (some refused); the bonus bar's buttons; an object whose order is refused; a right press on work
// ordered and on work under way. Each press is logged with what it met.
TEST_F(ExplorerRunTest, ThePrefixPressesTheHudButtonsRefusedObjectsAndWorkUnderWay) {
  std::vector<std::string> lines;
  for (const int32_t n : {15, 22}) {
    Game::Level* level = BootLevelOpen(n);
    ASSERT_NE(level, nullptr);
    Explore(*level, 2, 0.0f);  // the prefix alone
    lines.insert(lines.end(), PrefixLog().begin(), PrefixLog().end());
    End();
  }
  const auto has = [&](const char* what) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(what) != std::string::npos; });
  };
  for (const char* what : {"press the demolition button", ", to pull it down", ", whose demolition is refused",
                           "bonus", ", refused", "right press", ", its order waiting", ", its work under way"}) {
    EXPECT_TRUE(has(what)) << "no press \"" << what << "\" in the prefixes";
  }
}

// The sheep meadow with food for no more than one trough and its catch (15 of the catches' 5 and the
// troughs' 10): the goal player fills a trough only while the food left after it pays for every
// catch still unpaid, gathers for it meanwhile, and wins.
TEST_F(ExplorerRunTest, FillsATroughOnlyWhenTheCatchesItIsForCanBePaid) {
  Game::Level* level = BootLevelOpen(10);
  ASSERT_NE(level, nullptr);
  Game::ObjectInfo spend{};
  spend.foodCost = level->StockAmount(Game::ResourceKind::Food) - 15;
  level->PayCost(&spend, Game::CostKind::Work, {});
  ASSERT_EQ(level->StockAmount(Game::ResourceKind::Food), 15);
  const int32_t catchCost = Game::gGame->objectsInfo[Game::ObjectKind::Sheep].foodCost;
  Game::GoalItem& sheep = *Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::GetSheep);
  std::vector<Game::SheepFeeder*> feeders = game_test::ObjectsOn<Game::SheepFeeder>(*level);
  ASSERT_EQ(feeders.size(), 2u);
  std::vector<bool> ordered(feeders.size(), false);
  int32_t fills = 0;
  WatchSteps([&] {
    for (size_t i = 0; i < feeders.size(); ++i) {
      const bool now = feeders[i]->workProgress >= 0.0f;
      if (now && !ordered[i]) {
        ++fills;
        int32_t caught = 0;
        for (Game::SheepMapObject* object : game_test::ObjectsOn<Game::SheepMapObject>(*level)) {
          caught += object->workProgress >= 0.0f ? 1 : 0;
        }
        const int32_t unpaid = sheep.Target() - sheep.Progress() - caught;
        EXPECT_GE(level->StockAmount(Game::ResourceKind::Food), unpaid * catchCost)
            << "a trough filled at " << level->levelTime << " s leaves too little food for " << unpaid << " catch(es)";
      }
      ordered[i] = now;
    }
  });
  const Outcome outcome = PlayFromGoals(*level, kOneStarTimes * OneStarTime(*level));
  WatchSteps({});
  EXPECT_TRUE(outcome.won) << outcome.report;
  EXPECT_GE(fills, 2);
}

// Level 2's broken house made one that can never be repaired: its repair costs silver, and
// nothing on the level brings silver any more. The goal player pulls it
// down before any healthy building, builds on its lot as on the free ones, and so restores the
// settlement.
TEST_F(ExplorerRunTest, PullsDownABrokenBuildingItCannotRepairBeforeAHealthyOne) {
  Game::Level* level = BootLevelOpen(2);
  ASSERT_NE(level, nullptr);
  for (Game::ObjectInfo& row : Game::gGame->objectsInfo.records) row.silverProfit = 0;
  Game::BuildingObject* broken = nullptr;
  for (Game::MapObject* object : game_test::ObjectsOn<Game::MapObject>(*level)) object->ownInfo.silverProfit = 0;
  for (Game::BuildingObject* building : game_test::ObjectsOn<Game::BuildingObject>(*level)) {
    if (building->broken) broken = building;
  }
  ASSERT_NE(broken, nullptr);
  const_cast<Game::ObjectInfo&>(*broken->objectInfo).silverCost = 100000;
  game_test::GameHarness::Step();  // the flags take up the change
  // Where each demolition began: the building's place and whether it stood broken.
  struct PulledDown {
    float x, y;
    bool broken;
  };
  std::vector<PulledDown> pulledDown;
  std::vector<const Game::BuildingObject*> seen;
  WatchSteps([&] {
    for (Game::BuildingObject* building : game_test::ObjectsOn<Game::BuildingObject>(*level)) {
      if (!building->demolishing) continue;
      if (std::find(seen.begin(), seen.end(), building) != seen.end()) continue;
      seen.push_back(building);
      pulledDown.push_back({building->x, building->y, building->broken != 0});
    }
  });
  const float brokenX = broken->x, brokenY = broken->y;
  const Outcome outcome = PlayFromGoals(*level, kOneStarTimes * OneStarTime(*level));
  WatchSteps({});
  EXPECT_TRUE(outcome.won) << outcome.report;
  ASSERT_FALSE(pulledDown.empty()) << "nothing was pulled down";
  EXPECT_TRUE(pulledDown[0].broken && pulledDown[0].x == brokenX && pulledDown[0].y == brokenY)
      << "a healthy building was pulled down first, at (" << pulledDown[0].x << ", " << pulledDown[0].y << ")";
}

// Level 6 with the house beside the box of decorations pulled down at the start: the box wants a
// building on that lot again before it takes an order. The goal player puts one up there, has it
// decorated, and wins.
TEST_F(ExplorerRunTest, PutsABuildingOnTheLotOfABoxWhoseBuildingIsGone) {
  Game::Level* level = BootLevelOpen(6);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::BoxWithDecorations*> boxes = game_test::ObjectsOn<Game::BoxWithDecorations>(*level);
  ASSERT_EQ(boxes.size(), 1u);
  Game::BoxWithDecorations& box = *boxes[0];
  ASSERT_TRUE(box.building) << "the box knows its house";
  const Game::BuildingObject* first = box.building.Get();
  box.building->OrderDemolition();
  ASSERT_TRUE(box.building->demolishing) << "the house may be pulled down: another can be put up in its place";
  const Outcome outcome = PlayFromGoals(*level, kOneStarTimes * OneStarTime(*level));
  EXPECT_TRUE(outcome.won) << outcome.report;
  EXPECT_TRUE(box.building && box.building.Get() != first) << "no new building on the box's lot";
}

// A failing run's report names what an open goal needs besides the objects that count for it: a
// trough and the catch's cost on the sheep meadow, the druid a totem's work wants, a card's cost
// against the stock.
TEST_F(ExplorerRunTest, AFailingReportNamesWhatTheOpenGoalNeedsBesidesItsObjects) {
  struct Case {
    int32_t level;
    std::vector<const char*> named;
  };
  const Case cases[] = {
      {10, {"its objects take an order once enabled: 2 order(s) unpaid at food 5 each", "SheepFeeder at", "costs food 10"}},
      {26, {"its work is a druid's: 1 hut(s) with a druid stand", "the druid hut's card costs"}},
      {-2, {"its card (page 0, cell 0) costs", "the stock lacks"}},
  };
  for (const Case& c : cases) {
    Game::Level* level = BootLevelOpen(c.level);
    ASSERT_NE(level, nullptr);
    const Outcome outcome = PlayFromGoals(*level, 0.0f);
    EXPECT_FALSE(outcome.won);
    for (const char* named : c.named) {
      EXPECT_NE(outcome.report.find(named), std::string::npos) << "level " << c.level << ": " << outcome.report;
    }
    End();
  }
}

// Level 17 copied to have a dead end: its "talk vendor" goal counts only once the ring is found,
// so a talk before that is lost and the vendor talks no more. The goal player alone finds the ring
// first and wins; the explorer finds a seed that talks first and reports the level unwinnable, as
// soon as no goal has moved for twice the one-star time, not at the end of the run's bound.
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
  float played = 0.0f, oneStar = 0.0f;
  for (uint64_t seed = 1; seed <= 20 && !found; ++seed) {
    Game::Level* level = boot();
    ASSERT_NE(level, nullptr);
    oneStar = OneStarTime(*level);
    const Outcome outcome = Explore(*level, seed, kOneStarTimes * oneStar);
    if (!outcome.won) {
      found = seed;
      report = outcome.report;
      played = outcome.gameSeconds;
    }
    End();
  }
  ASSERT_NE(found, 0u) << "no seed of twenty found the dead end";
  EXPECT_NE(report.find("seed " + std::to_string(found)), std::string::npos) << report;
  EXPECT_NE(report.find("press Vendor"), std::string::npos) << report;
  EXPECT_NE(report.find("open goal \"talk vendor\""), std::string::npos) << report;
  EXPECT_NE(report.find("no goal moved for"), std::string::npos) << report;
  EXPECT_LT(played, 4.0f * oneStar) << "the run went on past its dead end";
}

// Level 15 without its boulders, and its stone factory put up by one worker. After seed 16's
// prefix the stone pillar's stone can come only from a stone factory and no lot is free for one,
// so the goal player pulls down a building on a lot by the demolition button, puts the factory
// there, and wins.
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
  const Outcome outcome = Explore(*level, 16, kOneStarTimes * OneStarTime(*level));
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
