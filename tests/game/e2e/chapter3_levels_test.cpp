// The levels of chapter 3 after the bears' valley, and the bonus level of chapter 2, won end to
// end: each boots headless into the level from a profile that has it open, shows what it teaches
// on the way, and is won with three stars by its campaign script with nothing in the error log.
//
// Level 26, the vendor's road: five tangles of cave roots over the passage through the rock; the
// vendor beyond it waits on this level at his speech 10, without the ring, and the druid lights
// the fire totem. Level 27, the winter warden's pass: three drifts, small to big, close the pass;
// the winter warden beyond them waits on this level at his speech 10 in his winter coat. Level 28,
// the spiders' wood: eight webs, small and big, and the mirrored stair up the rock step close the
// two tracks through the wood, which open one obstacle after another.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/characters/vendor.h"
#include "game/characters/wardens.h"
#include "game/level/level.h"
#include "game/objects/bridge.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/road_web.h"
#include "game/objects/totem.h"
#include "game/objects/tree.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using testing::IsEmpty;

class Chapter3LevelsTest : public campaign::CampaignPlayer {
 protected:
  template <class T>
  static std::vector<int32_t> VariantsOf(Game::Level& level) {
    std::vector<int32_t> variants;
    for (const T* object : game_test::ObjectsOn<T>(level)) variants.push_back(object->objectTemplate->variant);
    std::sort(variants.begin(), variants.end());
    return variants;
  }
};

// Level 26: the roots close the passage, so the vendor beyond it cannot be reached at the
// start; the vendor starts at his speech 10, never waits for the ring, and
// his talk moves him on to 11.
TEST_F(Chapter3LevelsTest, TheVendorsRoadOpensRootByRootAndHeTalksWithoutHisRing) {
  Game::Level* level = BootLevelOpen(26);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(VariantsOf<Game::RoadObstacle>(*level), (std::vector<int32_t>{10, 11, 12, 13, 14}));
  EXPECT_EQ(VariantsOf<Game::Totem>(*level), (std::vector<int32_t>{1}));
  const std::vector<Game::Vendor*> vendors = game_test::ObjectsOn<Game::Vendor>(*level);
  ASSERT_EQ(vendors.size(), 1u);
  Game::Vendor& vendor = *vendors[0];
  EXPECT_EQ(vendor.speechNumber, Game::Vendor::kRingLessSpeech);
  Step();
  EXPECT_FALSE(vendor.reachable) << "beyond the roots";
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(26, *level));
  EXPECT_EQ(vendor.speechNumber, Game::Vendor::kRingLessSpeech + 1);
  const std::vector<Game::Totem*> totems = game_test::ObjectsOn<Game::Totem>(*level);
  ASSERT_EQ(totems.size(), 1u);
  EXPECT_EQ(totems[0]->activation, 1.0f) << "the fire totem lit";
}

// Level 27: the drifts close the pass, so the warden at its eastern end cannot be reached at the
// start; he wears his winter picture and starts at his speech 10, which his talk moves on to 11.
TEST_F(Chapter3LevelsTest, TheWintersPassOpensDriftByDriftToTheWardenInHisWinterCoat) {
  Game::Level* level = BootLevelOpen(27);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(game_test::ObjectsOn<Game::RoadObstacle>(*level).size(), 3u);
  EXPECT_EQ(game_test::ObjectsOn<Game::Tree>(*level).size(), 5u);
  const std::vector<Game::WinterWarden*> wardens = game_test::ObjectsOn<Game::WinterWarden>(*level);
  ASSERT_EQ(wardens.size(), 1u);
  Game::WinterWarden& warden = *wardens[0];
  EXPECT_EQ(warden.speechNumber, 10);
  ASSERT_TRUE(warden.picture);
  EXPECT_EQ(warden.picture->spriteAnimation.Get(),
            Game::Animation::MakeFromCString("data\\images\\NPCs\\WinterWarden10")->spriteAnimation.Get());
  Step();
  EXPECT_FALSE(warden.reachable) << "beyond the drifts";
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(27, *level));
  EXPECT_EQ(warden.speechNumber, 11);
}

// Level 28: at the start only the first web of the northern track can be reached; each web, the
// stair after them and then each web of the southern track is reached only once everything before
// it on the way is cleared or mended.
TEST_F(Chapter3LevelsTest, TheSpidersWoodOpensWebByWebOverTheMirroredStair) {
  Game::Level* level = BootLevelOpen(28);
  ASSERT_NE(level, nullptr);
  std::vector<Game::MapObject*> way;
  for (Game::RoadWeb* web : game_test::ObjectsOn<Game::RoadWeb>(*level)) way.push_back(web);
  const std::vector<Game::Bridge*> stairs = game_test::ObjectsOn<Game::Bridge>(*level);
  ASSERT_EQ(way.size(), 8u);
  ASSERT_EQ(stairs.size(), 1u);
  EXPECT_EQ(stairs[0]->objectTemplate->variant, 31) << "the stair of 0 degrees";
  // The way's order: the northern track west to east, the stair, the southern track west to east.
  way.push_back(stairs[0]);
  std::sort(way.begin(), way.end(), [](const Game::MapObject* a, const Game::MapObject* b) {
    const bool aNorth = a->y < 400.0f, bNorth = b->y < 400.0f;
    return aNorth != bNorth ? aNorth : a->x < b->x;
  });
  ASSERT_EQ(way[4], stairs[0]);
  Step();
  EXPECT_TRUE(way[0]->reachable);
  for (size_t i = 1; i < way.size(); ++i) EXPECT_FALSE(way[i]->reachable) << i;
  std::vector<float> reachedAt(way.size(), -1.0f), doneAt(way.size(), -1.0f);
  WatchSteps([&] {
    for (size_t i = 0; i < way.size(); ++i) {
      if (reachedAt[i] < 0.0f && way[i]->reachable) reachedAt[i] = level->levelTime;
      if (doneAt[i] < 0.0f && !way[i]->interactive && way[i]->workProgress < 0.0f) doneAt[i] = level->levelTime;
    }
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(28, *level));
  for (size_t i = 1; i < way.size(); ++i) {
    EXPECT_GE(reachedAt[i], doneAt[i - 1]) << i << " is reached once " << i - 1 << " is cleared";
    EXPECT_GE(doneAt[i - 1], 0.0f) << i - 1;
  }
  EXPECT_EQ(stairs[0]->repairProgress, 1.0f);
}

// The orders the scripts do not take, each won too with nothing in the error log: on level 26 the
// vendor is talked to before the druid lights the totem; on level 27 the frozen trees are felled
// first and the warden is talked to last, after the drifts.
TEST_F(Chapter3LevelsTest, TheVendorsRoadIsWonWithTheVendorBeforeTheTotem) {
  Game::Level* level = BootLevelOpen(26);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE((PlayByPressesOn<Game::RoadObstacle, Game::Vendor, Game::Totem>(*level, 20000)));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(Chapter3LevelsTest, TheWintersPassIsWonWithTheTreesFirstAndTheWardenLast) {
  Game::Level* level = BootLevelOpen(27);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE((PlayByPressesWithBonusesOn<Game::Tree, Game::RoadObstacle, Game::WinterWarden>(*level, 20000)));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
