// Level 7 read back: the old forest with the druid warden in his green robe between the druid's hut
// and the stones, his first speech, then the magic acorns he calls down lying brown on the forest floor.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/npc_dialog.h"
#include "game/characters/wardens.h"
#include "game/level/level.h"
#include "game/objects/magic_acorn.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class Level7ForestPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(Level7ForestPixels, TheDruidWardenStandsInGreenAndHisAcornsLieOnTheForestFloor) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(7, false));
  StepLevel(3);
  Game::WardenDruid& warden = *game_test::ObjectsOn<Game::WardenDruid>(*level).at(0);
  const Point foot{warden.x + warden.GetHotSpotOffset().x, warden.y + warden.GetHotSpotOffset().y};
  const Point chest{foot.x, foot.y - 22.0f};
  const std::vector<Game::MagicAcorn*> acorns = game_test::ObjectsOn<Game::MagicAcorn>(*level);
  ASSERT_EQ(acorns.size(), 3u);
  const std::vector<uint32_t> start = LevelFrame("level_07");
  const Pixel robe = PixelAt(start, chest.x, chest.y);
  EXPECT_GT(robe.g, robe.r + 30) << "green";
  EXPECT_GT(robe.g, robe.b + 30);

  // His first speech: his portrait among the oaks on the left of the parchment.
  ASSERT_TRUE(warden.OpenDialogue());
  StepLevel(150);
  Game::NPCDialog* window = game_test::ObjectsOn<Game::NPCDialog>(*level).at(0);
  ASSERT_EQ(window->Appear, 1.0f);
  const Pixel portrait = PixelAt(LevelFrame("level_07_warden_speech_0"), 250.0f, 300.0f);
  EXPECT_GT(portrait.g, portrait.r + 20) << "the green of his wood";
  window->Hide();
  StepLevel(30);

  warden.fade = 0.0f;
  warden.fadingIn = false;
  for (Game::MagicAcorn* acorn : acorns) acorn->StartFalling();
  StepLevel(120);
  const std::vector<uint32_t> fallen = LevelFrame("level_07_acorns");
  const Pixel meadow = PixelAt(fallen, chest.x, chest.y);
  EXPECT_GT(meadow.r, robe.r + 30) << "the meadow behind him is lighter and yellower than his robe";
  for (const Game::MagicAcorn* acorn : acorns) {
    ASSERT_EQ(acorn->speed, 0.0f) << "at rest";
    const float cx = acorn->x + acorn->width / 2.0f, cy = acorn->acornY + acorn->height / 2.0f;
    const Pixel before = PixelAt(start, cx, cy), after = PixelAt(fallen, cx, cy);
    EXPECT_GT(before.g, before.r) << "grass before";
    EXPECT_GT(after.r, after.g) << "a brown acorn on it";
  }
}

}  // namespace
