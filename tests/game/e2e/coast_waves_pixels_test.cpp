// Level 14 read back with its waves: after the first seconds the crests roll in on the water off
// the coast, lighter than the sea under them, and every wave's crest comes and goes.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/wave.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class CoastWavesPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(CoastWavesPixels, CrestsRollInOnTheWaterAfterTheFirstSeconds) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(14));
  const std::vector<Game::Wave*> waves = game_test::ObjectsOn<Game::Wave>(*level);
  ASSERT_EQ(waves.size(), 4u);
  // Each wave shows a crest within one cycle of its own and rests in its calm.
  std::vector<int> crests(waves.size()), calms(waves.size());
  Game::Wave* shown = nullptr;
  for (int i = 0; i < 600; ++i) {
    level->Update(kStep);
    for (size_t w = 0; w < waves.size(); ++w) {
      const float e = waves[w]->CrestTime();
      ++(e < 0.0f ? calms : crests)[w];
      if (!shown && i > 120 && e > 1.6f && e < 2.2f) shown = waves[w];
    }
    if (shown && i > 300) break;
  }
  for (size_t w = 0; w < waves.size(); ++w) {
    EXPECT_GT(crests[w], 0) << w;
    EXPECT_GT(calms[w], 0) << w;
  }
  ASSERT_NE(shown, nullptr);
  // Draw once more at the moment a crest stands full: the wave's pixels are lighter than the sea.
  while (!(shown->CrestTime() > 1.6f && shown->CrestTime() < 2.2f)) level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "level_14_waves");
  const float cx = shown->x + shown->width / 2.0f, cy = shown->y + shown->height / 2.0f;
  int light = 0;
  for (float dx = -30.0f; dx <= 30.0f; dx += 3.0f) {
    for (float dy = -20.0f; dy <= 20.0f; dy += 3.0f) {
      const game_test::SampleGlGame::Pixel p = PixelAt(frame, cx + dx, cy + dy);
      if (p.r > 170 && p.g > 170 && p.b > 170) ++light;
    }
  }
  EXPECT_GT(light, 3) << "foam about the crest at " << cx << ", " << cy;
}

}  // namespace
