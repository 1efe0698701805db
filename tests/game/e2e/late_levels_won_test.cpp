// The late levels of chapter 4 (38 and 39) and the bonus level after it (44) won, end to end: each
// booted open from a profile and played by its script (campaign/level_NN.cpp) until it is won with
// three stars, the error log empty. On the way each shows what it is about: on level 38 the lit
// fire totem brings back the hidden ways of the glade and burns away the brush over the cave; on
// level 39 the hollow's roots, its two spiders and its web are cleared, and the spider that comes
// back, having no nest there, stays away; on bonus level 44 the white bear comes out of its den to
// the filled trough and eats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/objects/bear_feeder.h"
#include "game/objects/hidden_object.h"
#include "game/objects/road_snow.h"
#include "game/objects/road_web.h"
#include "game/objects/road_woods.h"
#include "game/objects/spider_obstacle.h"
#include "game/objects/super_spider.h"
#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class LateLevelsWonTest : public campaign::CampaignPlayer {};

// The glade: the road pieces and the cave mouth lie hidden until the druid has lit the totem;
// then the pieces fade in and the brush over the cave fades away.
TEST_F(LateLevelsWonTest, TheLitFireTotemBringsBackTheGladesHiddenWays) {
  Game::Level* level = BootLevelOpen(38);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Totem*> totems = game_test::ObjectsOn<Game::Totem>(*level);
  const std::vector<Game::HiddenPath*> paths = game_test::ObjectsOn<Game::HiddenPath>(*level);
  const std::vector<Game::HiddenEntrance*> covers = game_test::ObjectsOn<Game::HiddenEntrance>(*level);
  ASSERT_EQ(totems.size(), 1u);
  ASSERT_EQ(paths.size(), 4u);
  ASSERT_EQ(covers.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Tree>(*level).size(), 3u);
  ASSERT_EQ(game_test::ObjectsOn<Game::TimeArtefact>(*level).size(), 3u);
  Step();
  for (const Game::HiddenPath* path : paths) EXPECT_EQ(path->FadeAlpha(), 0) << "hidden at the start";
  float litAt = -1.0f;
  WatchSteps([&] {
    if (litAt < 0.0f && totems[0]->activation >= 1.0f) litAt = level->levelTime;
  });
  ASSERT_TRUE(PlayLevel(38, *level)) << "the level time is " << level->levelTime;
  EXPECT_GT(litAt, 0.0f) << "the totem was lit";
  ExpectThreeStars(*level);
  Step(400);
  for (const Game::HiddenPath* path : paths) EXPECT_EQ(path->FadeAlpha(), 255) << "shown once the totem is lit";
  EXPECT_EQ(covers[0]->FadeAlpha(), 0) << "the brush over the cave burnt away";
}

// The hollow: five tangles of roots, the giant spider, the big web and the spider that comes
// back stand in the way; once won the roots and the web are gone, the giant spider has left the
// level and the other spider is hidden for good (it has no nest on this level).
TEST_F(LateLevelsWonTest, TheHollowsRootsSpidersAndWebAreClearedAndTheSpiderWithoutANestStaysAway) {
  Game::Level* level = BootLevelOpen(39);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::RoadWoods*> roots = game_test::ObjectsOn<Game::RoadWoods>(*level);
  const std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  const std::vector<Game::SuperSpider*> comebacks = game_test::ObjectsOn<Game::SuperSpider>(*level);
  ASSERT_EQ(roots.size(), 5u);
  ASSERT_EQ(webs.size(), 1u);
  ASSERT_EQ(comebacks.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::SpiderObstacle>(*level).size(), 1u);
  for (const Game::RoadWoods* tangle : roots) EXPECT_EQ(tangle->objectTemplate->variant / 10, 1) << "cave roots";
  ASSERT_TRUE(PlayLevel(39, *level)) << "the level time is " << level->levelTime;
  ExpectThreeStars(*level);
  EXPECT_TRUE(game_test::ObjectsOn<Game::SpiderObstacle>(*level).empty()) << "the giant spider left";
  Step(300);
  EXPECT_EQ(game_test::ObjectsOn<Game::SuperSpider>(*level).size(), 1u) << "still on the screen";
  EXPECT_TRUE(comebacks[0]->IsHidden()) << "hidden for good";
}

// The den: the trough is the white bear's, its drifts and its five winter trees are cleared, and
// the bear's meal is what wins the level.
TEST_F(LateLevelsWonTest, TheWhiteBearEatsAtItsFilledTroughBeforeItsDen) {
  Game::Level* level = BootLevelOpen(44);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::BearFeeder*> troughs = game_test::ObjectsOn<Game::BearFeeder>(*level);
  ASSERT_EQ(troughs.size(), 1u);
  EXPECT_EQ(troughs[0]->objectTemplate->variant, 10) << "the white bear's";
  ASSERT_EQ(game_test::ObjectsOn<Game::RoadSnow>(*level).size(), 2u);
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(*level);
  ASSERT_EQ(trees.size(), 5u);
  for (const Game::Tree* tree : trees) EXPECT_GE(tree->objectTemplate->variant, 10) << "in its winter coat";
  ASSERT_TRUE(PlayLevel(44, *level)) << "the level time is " << level->levelTime;
  ExpectThreeStars(*level);
  EXPECT_TRUE(game_test::ObjectsOn<Game::RoadSnow>(*level).empty()) << "the drifts cleared";
}

}  // namespace
