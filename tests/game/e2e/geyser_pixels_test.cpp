// Level 4 read back: its geysers steam between eruptions, and an eruption throws a jet of water
// and a cloud of steam high over the vent. The frames are left in test_output to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/objects/geyser.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class GeyserPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // The pixels that differ between two frames in the column over the geyser's vent, up to `height`
  // pixels above its top.
  static int32_t ChangedOver(const Game::Geyser& g, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                             float height) {
    int32_t changed = 0;
    const float cx = g.x + g.width * 0.5f;
    for (float y = std::max(0.0f, g.y - height); y < g.y + g.height * 0.5f; y += 1.0f) {
      for (float x = cx - 40.0f; x < cx + 40.0f; x += 1.0f) changed += SamePixel(PixelAt(a, x, y), PixelAt(b, x, y)) ? 0 : 1;
    }
    return changed;
  }
  // A frame of the level with the effect's particles left out, then put back.
  std::vector<uint32_t> FrameWithout(Game::ParticlesObject& effect, const std::string& name) {
    Array<Game::ParticleItem> items = std::move(effect.items);
    effect.items = Array<Game::ParticleItem>();
    std::vector<uint32_t> px = LevelFrame(name);
    effect.items = std::move(items);
    return px;
  }
};

TEST_F(GeyserPixels, TheGeysersSteamAndAnEruptionThrowsWaterHighOverTheVent) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(4, false));
  std::vector<Game::Geyser*> geysers = game_test::ObjectsOn<Game::Geyser>(*level);
  ASSERT_EQ(geysers.size(), 2u);
  Game::Geyser& big = *(geysers[0]->width > geysers[1]->width ? geysers[0] : geysers[1]);
  ASSERT_TRUE(big.steam && big.eruption);
  for (Game::Geyser* g : geysers) g->eruptionClock = -100.0f;  // no eruption of their own meanwhile
  StepLevel(120);  // two seconds: the plumes are up
  const std::vector<uint32_t> steaming = LevelFrame("level_04_geysers_steam");
  const std::vector<uint32_t> noSteam = FrameWithout(*big.steam, "level_04_geysers_no_steam");
  EXPECT_GT(ChangedOver(big, steaming, noSteam, 80.0f), 150) << "the plume over the big geyser";
  EXPECT_FALSE(big.eruption->running) << "no eruption yet";

  // The clock reaches the period: the eruption starts at the vent and the clock goes back below 0.
  big.eruptionClock = big.period - kStep * 0.5f;
  StepLevel(1);
  EXPECT_TRUE(big.eruption->running);
  EXPECT_LT(big.eruptionClock, 0.0f);
  StepLevel(40);  // two thirds of a second: the jet at its height
  const std::vector<uint32_t> erupting = LevelFrame("level_04_geyser_eruption");
  const std::vector<uint32_t> noEruption = FrameWithout(*big.eruption, "level_04_geyser_no_eruption");
  const int32_t high = ChangedOver(big, erupting, noEruption, 160.0f) - ChangedOver(big, erupting, noEruption, 40.0f);
  EXPECT_GT(high, 300) << "water and steam from 40 to 160 pixels over the geyser";
  int32_t spray = 0;  // the jet's water is white-blue
  const float cx = big.x + big.width * 0.5f;
  for (float y = std::max(0.0f, big.y - 120.0f); y < big.y; y += 1.0f) {  // inside the frame
    for (float x = cx - 10.0f; x < cx + 10.0f; x += 1.0f) {
      const Pixel p = PixelAt(erupting, x, y);
      spray += p.r > 180 && p.g > 200 && p.b > 215 && !SamePixel(p, PixelAt(noEruption, x, y)) ? 1 : 0;
    }
  }
  EXPECT_GT(spray, 100);
}

}  // namespace
