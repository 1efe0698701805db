// The last levels of the east (36 to 40) and the bonus level after chapter 4 (44) won, end to end:
// each booted open from a profile and played by its script (campaign/level_NN.cpp) until it is
// won with three stars, the error log empty. On the way each shows what it is about: on level 36
// the webs shut the wood's gaps until they are cut, one glade after another; on level 37 each web
// shuts the one lane into its glade, the nook's behind the eastern glade's; level 40 ends the
// campaign with Loki's last quakes and flight, the last story comic and bonus level 44 open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/frontend/map.h"
#include "game/frontend/map_point.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/loki_end.h"
#include "game/objects/road_web.h"
#include "game/objects/stone_fall.h"
#include "game/objects/super_spider.h"
#include "game/objects/super_spider_nest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class LastLevelsWonTest : public campaign::CampaignPlayer {};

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
  EXPECT_TRUE(game_test::ObjectsOn<Game::SuperSpider>(*level).empty()) << "no spider that only a druid drives off";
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

// The spiders' hollow: at the start the four webs across the belt's lanes can be reached and the
// nook's web cannot; what stands in a glade is out of reach until the web across its lane is cut,
// and the nook's web until the eastern glade's is. The big web into the heart takes two workers.
TEST_F(LastLevelsWonTest, TheSpidersHollowsGladesEachOpenWithTheWebAcrossTheirLane) {
  Game::Level* level = BootLevelOpen(37);
  ASSERT_NE(level, nullptr);
  std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  ASSERT_EQ(webs.size(), 5u);
  // The nook's web is the one highest up, the belt's four follow it west to east.
  std::sort(webs.begin(), webs.end(), [](const Game::RoadWeb* a, const Game::RoadWeb* b) { return a->y < b->y; });
  Game::RoadWeb* const nook = webs[0];
  webs.erase(webs.begin());
  std::sort(webs.begin(), webs.end(), [](const Game::RoadWeb* a, const Game::RoadWeb* b) { return a->x < b->x; });
  ASSERT_EQ(webs[2]->objectTemplate->variant, 8) << "the big web before the heart";
  ASSERT_LT(nook->y, 200.0f);
  Step();
  for (const Game::RoadWeb* web : webs) EXPECT_EQ(web->reachable, 1) << "the web across the lane at x " << web->x;
  EXPECT_EQ(nook->reachable, 0) << "the nook's web, beyond the eastern glade";
  EXPECT_FALSE(webs[2]->enoughPeople) << "the big web wants two workers, the level starts with one";
  // Each tree belongs to the web whose lane leads to it: the nearest of the belt's webs by x, or
  // the nook's web for the trees above it in the eastern glade's columns (x 800 ..).
  const auto webOf = [&](const Game::Tree& tree) {
    if (tree.x + tree.width > 800.0f && tree.y + tree.height < nook->y + nook->height) return nook;
    Game::RoadWeb* best = webs[0];
    for (size_t i = 1; i < webs.size(); ++i) {
      if (std::abs(webs[i]->x - tree.x) < std::abs(best->x - tree.x)) best = webs[i];
    }
    return best;
  };
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(*level);
  ASSERT_EQ(trees.size(), 10u);
  bool early = false, nookEarly = false;
  WatchSteps([&] {
    for (const Game::Tree* tree : trees) early |= tree->reachable && webOf(*tree)->fade < 1.0f;
    nookEarly |= nook->reachable && webs[3]->fade < 1.0f;
  });
  ASSERT_TRUE(PlayLevel(37, *level)) << "the level time is " << level->levelTime;
  EXPECT_FALSE(early) << "a tree was reached before the web across its lane was cut";
  EXPECT_FALSE(nookEarly);
  ExpectGoalsDone({Game::GoalKind::RemoveWeb, Game::GoalKind::Wood});
  ExpectThreeStars(*level);
}

// The high moor: each crystal set into its column sends a quake wave, and the waves bring down
// the four stones on the crags' foot, one order a wave; the fourth column ends the beams, Loki
// flees and the druid stands down.
TEST_F(LastLevelsWonTest, TheHighMoorsQuakesBringDownItsStonesAndTheFourthColumnDrivesLokiOut) {
  Game::Level* level = BootLevelOpen(40);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(game_test::ObjectsOn<Game::Crystal>(*level).size(), 4u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Column>(*level).size(), 4u);
  const std::vector<Game::LokiEnd*> loki = game_test::ObjectsOn<Game::LokiEnd>(*level);
  const std::vector<Game::DruidEnd*> druid = game_test::ObjectsOn<Game::DruidEnd>(*level);
  ASSERT_EQ(loki.size(), 1u);
  ASSERT_EQ(druid.size(), 1u);
  std::vector<Game::StoneFall*> quakeStones;
  for (Game::StoneFall* stone : game_test::ObjectsOn<Game::StoneFall>(*level)) {
    if (stone->placement && stone->placement->order >= 0) quakeStones.push_back(stone);
  }
  ASSERT_EQ(quakeStones.size(), 4u);
  bool fellEarly = false;
  WatchSteps([&] {
    for (const Game::StoneFall* stone : quakeStones) fellEarly |= stone->falling && loki[0]->waveIndex <= stone->placement->order;
  });
  ASSERT_TRUE(PlayLevel(40, *level)) << "the level time is " << level->levelTime;
  EXPECT_FALSE(fellEarly) << "a stone fell before its wave";
  EXPECT_EQ(loki[0]->waveIndex, 4);
  Step(90);
  for (const Game::StoneFall* stone : quakeStones) EXPECT_TRUE(stone->falling) << "order " << stone->placement->order;
  EXPECT_EQ(loki[0]->current.Get(), loki[0]->teleportAnimation.Get()) << "Loki flees";
  EXPECT_EQ(loki[0]->fade, 0.0f);
  EXPECT_EQ(druid[0]->current.Get(), druid[0]->standAnimation.Get()) << "the druid stands down";
  ExpectThreeStars(*level);
}

// The campaign's end as the player meets it: from the map with every other level of the story won
// with three stars, level 40 won; its result's next button shows the last story comic (unlocked for
// the main menu), and back on the map bonus level 44 has opened, golden and offered first, and
// every story point is won.
TEST_F(LastLevelsWonTest, WinningTheHighMoorEndsTheCampaignWithTheLastComicAndOpensBonus44) {
  const Handle<Game::Map> map = WinChapterEndFromTheMap(40, {41, 42, 43}, "data\\comics\\06_01.anm2", 5);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->selectedLevel, 44) << "the bonus level just opened";
  const Game::MapPoint& bonus = *map->points[Game::LevelSlotForLevel(44)];
  EXPECT_TRUE(bonus.available);
  EXPECT_EQ(bonus.CurrentFace().picture, bonus.bonusPicture.Get()) << "golden";
  for (int32_t n = -3; n <= 40; ++n) {
    if (n == 0) continue;
    EXPECT_TRUE(map->points[Game::LevelSlotForLevel(n)]->completed) << "level " << n;
  }
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// A player takes the targets in any order: levels 37 and 40 pressed in the reverse of their
// scripts' order (on 37 the trees first and the webs from the nook's back to the western lane's,
// on 40 the columns first and the crystals from the last placed back) are won as well, with
// three stars and the error log empty.
TEST_F(LastLevelsWonTest, TheHollowAndTheHighMoorAreWonInTheReverseOfTheirScriptsOrder) {
  struct Case {
    int32_t level;
    void (*append)(Game::Level&, std::vector<Game::MapObject*>&);
  };
  const Case cases[] = {
      {37, [](Game::Level& level, std::vector<Game::MapObject*>& found) {
         AppendObjectsOf<Game::RoadWeb>(level, found);
         AppendObjectsOf<Game::Tree>(level, found);
       }},
      {40, [](Game::Level& level, std::vector<Game::MapObject*>& found) {
         AppendObjectsOf<Game::Crystal>(level, found);
         AppendObjectsOf<Game::Column>(level, found);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Game::Level* level = BootLevelOpen(c.level);
    ASSERT_NE(level, nullptr);
    const auto targets = [&] {
      CallBonuses(*level);
      std::vector<Game::MapObject*> found;
      c.append(*level, found);
      std::reverse(found.begin(), found.end());
      return found;
    };
    ASSERT_TRUE(PlayByPresses(*level, targets, 30000)) << "the level time is " << level->levelTime;
    ExpectThreeStars(*level);
    End();
  }
}

}  // namespace
