// The bonus level after chapter 2 (42) and the last levels of chapter 3 (29 and 30) won, end to
// end: each booted open from a profile and played by its script (campaign/level_NN.cpp) until it
// is won with three stars, the error log empty. On the way each shows what it is about: on bonus
// level 42 the webs across the track are cleared, the removed ones left as torn threads, while
// owls and bats dive down across the wood; on level 29 each ridge of the pass is crossed only by
// its stairs, whatever their angle, so the deer and the pines beyond are reached stair by stair;
// on level 30 the storm darkens the gorge while its rope bridges of every form are tied up and
// the crystals end the beams, and its win ends chapter 3 with its comic and opens bonus level 43
// and level 31.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/characters/santa_deer.h"
#include "game/effects/weather.h"
#include "game/frontend/map.h"
#include "game/frontend/map_point.h"
#include "game/gui/commix.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/bird.h"
#include "game/objects/bridge.h"
#include "game/objects/fire.h"
#include "game/objects/loki_end.h"
#include "game/objects/road_web.h"
#include "game/objects/rope_bridge.h"
#include "game/objects/tree.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class ChapterThreeEndWonTest : public campaign::CampaignPlayer {};

// The dusky track: all eight webs are cleared for their goal and stay on the screen as their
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
  ExpectGoalsDone({Game::GoalKind::RemoveWeb, Game::GoalKind::Tree});
  ExpectThreeStars(*level);
}

// The reindeer pass: at the start only the first ridge's stair can be reached; every deer and
// pine lies beyond two ridges at least, and is reached only once two stairs stand; the druid's
// care counts both deer.
TEST_F(ChapterThreeEndWonTest, TheReindeerPassIsCrossedStairByStair) {
  Game::Level* level = BootLevelOpen(29);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bridge*> stairs = game_test::ObjectsOn<Game::Bridge>(*level);
  const std::vector<Game::SantaDeer*> deer = game_test::ObjectsOn<Game::SantaDeer>(*level);
  const std::vector<Game::Tree*> pines = game_test::ObjectsOn<Game::Tree>(*level);
  ASSERT_EQ(stairs.size(), 8u);
  ASSERT_EQ(deer.size(), 2u);
  ASSERT_EQ(pines.size(), 2u);
  for (const Game::Bridge* stair : stairs) EXPECT_TRUE(stair->IsStair());
  Step();
  int32_t reachableStairs = 0;
  for (const Game::Bridge* stair : stairs) reachableStairs += stair->reachable ? 1 : 0;
  EXPECT_EQ(reachableStairs, 1) << "the first ridge's";
  for (const Game::SantaDeer* d : deer) EXPECT_EQ(d->reachable, 0);
  for (const Game::Tree* pine : pines) EXPECT_EQ(pine->reachable, 0);
  // Whatever is reached is reached after some stair stood: the number of stairs standing when
  // each deer and pine was first reached.
  std::vector<int32_t> standingAtReach;
  std::vector<const Game::MapObject*> reached;
  WatchSteps([&] {
    int32_t standing = 0;
    for (const Game::Bridge* stair : stairs) standing += stair->repairProgress == 1.0f ? 1 : 0;
    std::vector<const Game::MapObject*> beyond(deer.begin(), deer.end());
    beyond.insert(beyond.end(), pines.begin(), pines.end());
    for (const Game::MapObject* object : beyond) {
      if (!object->reachable || std::find(reached.begin(), reached.end(), object) != reached.end()) continue;
      reached.push_back(object);
      standingAtReach.push_back(standing);
    }
  });
  ASSERT_TRUE(PlayLevel(29, *level)) << "the level time is " << level->levelTime;
  ASSERT_EQ(reached.size(), 4u);
  for (const int32_t standing : standingAtReach) EXPECT_GE(standing, 2) << "two ridges at least lie before each";
  for (const Game::SantaDeer* d : deer) EXPECT_EQ(d->care, 1.0f);
  ExpectGoalsDone({Game::GoalKind::Stair, Game::GoalKind::CareDeers, Game::GoalKind::Tree});
  ExpectThreeStars(*level);
}

// The storm over the gorge: the rain is heavy enough to darken the valley; each rope bridge, one
// of each form, is tied up in its three stages; the big fire is lit and Loki escapes.
TEST_F(ChapterThreeEndWonTest, TheStormOverTheGorgesRopeBridgesAndCrystalsDriveLokiAway) {
  Game::Level* level = BootLevelOpen(30);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::RopeBridge*> bridges = game_test::ObjectsOn<Game::RopeBridge>(*level);
  ASSERT_EQ(bridges.size(), 4u);
  std::vector<int32_t> variants;
  for (const Game::RopeBridge* bridge : bridges) variants.push_back(bridge->objectTemplate->variant);
  std::sort(variants.begin(), variants.end());
  EXPECT_EQ(variants, (std::vector<int32_t>{0, 2, 3, 4})) << "0, 150, 210 and 60; the 30 one stands on level 11";
  const std::vector<Game::Rain*> rain = game_test::ObjectsOn<Game::Rain>(*level);
  ASSERT_EQ(rain.size(), 1u);
  float storm = 0.0f;
  bool bigFireLit = false;
  WatchSteps([&] {
    storm = std::max(storm, rain[0]->storm);
    for (const Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(*level)) {
      bigFireLit = bigFireLit || (fire->objectTemplate->variant == 101 && fire->burning);
    }
  });
  ASSERT_TRUE(PlayLevel(30, *level)) << "the level time is " << level->levelTime;
  EXPECT_EQ(storm, 1.0f) << "the storm's darkening in full";
  for (const Game::RopeBridge* bridge : bridges) EXPECT_TRUE(bridge->IsComplete());
  EXPECT_TRUE(bigFireLit);
  const std::vector<Game::LokiEnd*> loki = game_test::ObjectsOn<Game::LokiEnd>(*level);
  ASSERT_EQ(loki.size(), 1u);
  EXPECT_EQ(loki[0]->current.Get(), loki[0]->teleportAnimation.Get()) << "Loki escapes";
  ExpectGoalsDone({Game::GoalKind::Bridge, Game::GoalKind::LightFire, Game::GoalKind::SetupCrystal4});
  ExpectThreeStars(*level);
}

// Chapter 3's end as the player meets it: from the map, level 30 won with three stars after three
// stars on the rest of chapter 3; its result's next button shows the fifth story comic (unlocked
// for the main menu), and back on the map bonus level 43 has opened, golden and offered first,
// and level 31 is open beside it.
TEST_F(ChapterThreeEndWonTest, WinningTheStormOverTheGorgeEndsChapterThreeWithItsComicAndOpensBonus43AndLevel31) {
  std::string stats = "<normalstats expirience=\"0\"";
  for (int32_t slot = 0; slot < Game::LevelSlotForLevel(30); ++slot) {
    stats += " level_rating_" + std::to_string(slot) + "=\"3\"";
  }
  stats += " level_rating_" + std::to_string(Game::LevelSlotForLevel(30)) + "=\"0\"";
  PutUserFile(Game::kPlayersFileName, "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">" +
                                          stats + "/></player></players>");
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::Map)));
  ASSERT_NO_FATAL_FAILURE(StartSelectedLevel(30, false));
  Game::Level& level = *PlayedLevel();
  ASSERT_TRUE(PlayLevel(30, level));
  Game::LevelCompletedDialog* dialog = ResultDialog(level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  const Point next = Middle(*dialog->nextButton);
  ClickAt({dialog->x + next.x, dialog->y + next.y});
  ASSERT_TRUE(ReachScreen(Game::ScreenKind::Comic, "the story comic"));
  const auto comic = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(comic);
  EXPECT_EQ(comic->comicName.Std(), "data\\comics\\05_01.anm2");
  EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->comicsUnlocked.At(4), 1);
  ClickAt(Middle(*comic->skipButton));
  ASSERT_TRUE(ReachScreen(Game::ScreenKind::Map, "the map"));
  const auto map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->selectedLevel, 43) << "the bonus level just opened";
  const Game::MapPoint& bonus = *map->points[Game::LevelSlotForLevel(43)];
  EXPECT_TRUE(bonus.available);
  EXPECT_EQ(bonus.CurrentFace().picture, bonus.bonusPicture.Get()) << "golden";
  EXPECT_TRUE(map->points[Game::LevelSlotForLevel(31)]->available);
  EXPECT_TRUE(map->points[Game::LevelSlotForLevel(30)]->completed);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
