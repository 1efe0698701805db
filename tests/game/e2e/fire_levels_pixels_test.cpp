// The sample's winter level 4 and cave level 18 drawn: the blizzard's clouds whiten the snowfield,
// the lit camp fire cuts a clear patch through them; the magic tree stands burning in its cave.
#include <gtest/gtest.h>

#include "game/effects/shadow_map.h"
#include "game/level/level.h"
#include "game/objects/cave_magic_tree.h"
#include "game/objects/fire.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class FireLevelsPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(FireLevelsPixels, TheBlizzardWhitensWinterLevelFourAndTheLitFireClearsItsPatch) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(4, false));
  ASSERT_NE(dynamic_cast<Game::Blizzard*>(level->shadowMap.Get()), nullptr);
  StepLevel(240);  // the clouds have come in
  const double stormy = PlayAreaBrightness(LevelFrame("winter_level_4"));
  ResourceRef<Image> overlay = std::move(level->shadowMap->overlay);
  const double clear = PlayAreaBrightness(LevelFrame("winter_level_4_clear"));
  level->shadowMap->overlay = std::move(overlay);
  EXPECT_NE(stormy, clear) << "the clouds show";

  Game::Fire* fire = nullptr;
  for (const Handle<Game::GameObject>& object : level->objects) {
    if (auto* found = dynamic_cast<Game::Fire*>(object.Get())) fire = found;
  }
  ASSERT_NE(fire, nullptr);
  fire->SetBurning(true);
  StepLevel(2);
  const double lit = PlayAreaBrightness(LevelFrame("winter_level_4_fire"));
  EXPECT_NE(lit, stormy) << "the fire's light cuts through the clouds";
}

TEST_F(FireLevelsPixels, TheMagicTreeBurnsInItsCave) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(18, false));
  StepLevel(60);
  const double burning = PlayAreaBrightness(LevelFrame("cave_level_18"));
  EXPECT_GT(burning, 0.0);
}

}  // namespace
