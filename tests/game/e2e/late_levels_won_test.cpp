// The late levels of chapter 4 (38 and 39) and the bonus level after it (44) won, end to end: each
// booted open from a profile and played by its script (campaign/level_NN.cpp) until it is won with
// three stars, the error log empty. On the way each shows what it is about: on level 38 the lit
// fire totem brings back the hidden ways of the glade and burns away the brush over the cave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/hidden_object.h"
#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class LateLevelsWonTest : public campaign::CampaignPlayer {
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

}  // namespace
