// The levels of chapter 3 after the bears' valley, and the bonus level of chapter 2, won end to
// end: each boots headless into the level from a profile that has it open, shows what it teaches
// on the way, and is won with three stars by its campaign script with nothing in the error log.
//
// Level 26, the vendor's road: five tangles of cave roots over the passage through the rock; the
// vendor beyond it waits on this level at his speech 10, without the ring, and the druid lights
// the fire totem. Level 27, the winter warden's pass: three drifts, small to big, close the pass;
// the winter warden beyond them waits on this level at his speech 10 in his winter coat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/characters/vendor.h"
#include "game/characters/wardens.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/totem.h"
#include "game/objects/tree.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using testing::IsEmpty;

class Chapter3LevelsTest : public campaign::CampaignPlayer {
 protected:
  // The level won by its script, its result three stars, nothing in the error log.
  void ExpectWonWithThreeStars(int32_t n, Game::Level& level) {
    ASSERT_TRUE(PlayLevel(n, level));
    Game::LevelCompletedDialog* dialog = ResultDialog(level);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stars, 3) << "level time " << level.levelTime << ", three stars up to "
                                << LimitsOf(level)[0];
    EXPECT_THAT(LogErrors(), IsEmpty());
    std::printf("level %d won in %.1f s of level time, three stars up to %.0f s\n", n, level.levelTime,
                LimitsOf(level)[0]);
  }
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

}  // namespace
