// The sample's scenery drawn on the GPU: on the hillside (level 16) the decoration sheep's white
// wool stands out of the grass; in the cave (level 18) a lizard shows on the dark floor. The frames
// are left in test_output to be looked at.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/decoration_animal.h"
#include "game/characters/decoration_object.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class SceneryDecorationsPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(SceneryDecorationsPixels, TheHillsidesSheepShowWhiteOnTheGrass) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(16, false));
  StepLevel(30);
  const std::vector<uint32_t> px = LevelFrame("level_16_scenery");
  int32_t woolly = 0;
  for (const Game::DecorationObject* d : game_test::ObjectsOn<Game::DecorationObject>(*level)) {
    if (d->picture->spriteAnimation->FrameCount() < 2) continue;  // the sheep are the animated ones
    const Pixel wool = PixelAt(px, d->x + d->width * 0.5f, d->y + d->height * 0.45f);
    woolly += wool.r > 190 && wool.g > 190 && wool.b > 170 ? 1 : 0;
  }
  EXPECT_EQ(woolly, 2);
}

TEST_F(SceneryDecorationsPixels, TheCavesLizardsShowOnItsFloor) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(18, false));
  StepLevel(30);
  std::vector<Game::DecorationLizzard*> lizards = game_test::ObjectsOn<Game::DecorationLizzard>(*level);
  ASSERT_EQ(lizards.size(), 2u);
  const std::vector<uint32_t> with = LevelFrame("level_18_scenery");
  std::vector<QuadRect> areas;  // the objects go with the step
  for (Game::DecorationLizzard* lizard : lizards) {
    areas.push_back({lizard->x, lizard->y, lizard->width, lizard->height});
    lizard->removeRequested = 1;
  }
  StepLevel(1);
  const std::vector<uint32_t> without = LevelFrame("level_18_no_lizards");
  int32_t changed = 0;
  for (const QuadRect& area : areas) {
    for (float x = area.x; x < area.x + area.width; x += 1.0f) {
      for (float y = area.y; y < area.y + area.height; y += 1.0f) {
        changed += SamePixel(PixelAt(with, x, y), PixelAt(without, x, y)) ? 0 : 1;
      }
    }
  }
  EXPECT_GT(changed, 20) << "the lizards show";
}

}  // namespace
