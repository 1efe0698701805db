// The weather on the OpenGL device, on the sample's level 1 loaded from its files: the water drawn
// through flat ripples is the plain picture, through the level's waves it is refracted; heavy rain
// darkens the view under its drops, snow brightens it, a fog veils it white. The frames are left in
// test_output for the eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/effects/shadow_map.h"
#include "game/effects/water_ripples.h"
#include "game/effects/weather.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

// Draws what it is given, on a screen of its own.
class DrawWith final : public Game::GameObject {
 public:
  explicit DrawWith(std::function<void(QuadBatcher&)> f) : draw(std::move(f)) { hasBeenUpdated = 1; }
  void Draw(QuadBatcher& batcher) override { draw(batcher); }
  std::function<void(QuadBatcher&)> draw;
};

class WeatherPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // One frame of nothing but `draw`; the level stays the current screen.
  std::vector<uint32_t> FrameOf(const std::string& name, std::function<void(QuadBatcher&)> draw) {
    Handle<Game::GameScreen> screen = Create<Game::GameScreen>();
    screen->AddObject(Create<DrawWith>(std::move(draw)));
    std::vector<uint32_t> px = Frame(screen, name);
    game->currentScreen = level;
    return px;
  }
};

int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

TEST_F(WeatherPixels, FlatRipplesDrawThePlainWaterAndTheLevelsWavesRefractIt) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(1, false));
  LevelFrame("weather_level_1_hidden");  // the first draw hides the water under the ground
  level->ripples->HideCells({});         // shown: the sample's ground hides this water whole
  StepLevel(1);
  LevelFrame("weather_level_1");  // the water composed in its target
  const ResourceRef<Image> water = level->waterTarget;
  ASSERT_TRUE(water && level->ripples);
  const std::vector<uint32_t> plain = FrameOf("ripples_plain", [&](QuadBatcher& b) {
    b.DrawFullImage(water, QuadRect{-171.0f, 0.0f, 1366.0f, 768.0f}, Color{255, 255, 255, 255});
  });
  SecondRef<WaterRipples> flat = WaterRipples::Create();
  const std::vector<uint32_t> still = FrameOf("ripples_flat", [&](QuadBatcher& b) { flat->Draw(b, water); });
  const std::vector<uint32_t> waves =
      FrameOf("ripples_waves", [&](QuadBatcher& b) { level->ripples->Draw(b, water); });
  int worst = 0, moved = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    worst = std::max(worst, ChannelDifference(plain[i], still[i]));
    moved += ChannelDifference(plain[i], waves[i]) > 8 ? 1 : 0;
  }
  EXPECT_LE(worst, 2) << "a flat surface is the plain picture";
  EXPECT_GT(moved, 2000) << "the waves of the level's sources";
}

TEST_F(WeatherPixels, StormRainDarkensSnowBrightensFogVeils) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(1, false));
  StepLevel(1);
  const double plain = PlayAreaBrightness(LevelFrame("weather_level_1_plain"));

  level->rain->SetUp(true, 100.0f);
  StepLevel(360);  // faded in, the storm full
  const double storm = PlayAreaBrightness(LevelFrame("weather_level_1_storm"));
  EXPECT_GT(storm, plain * 0.65);
  EXPECT_LT(storm, plain * 0.85) << "75 % under the storm, a little more with its drops";
  level->rain->SetUp(true, 60.0f);
  StepLevel(120);
  const double rain = PlayAreaBrightness(LevelFrame("weather_level_1_rain"));
  EXPECT_GT(rain, storm + 50.0) << "no storm below 70: only the drops";
  level->rain->SetUp(false, 0.0f);
  StepLevel(360);  // faded out

  level->snow->SetUp(true, 100.0f);
  StepLevel(1800);  // thirty seconds: the fade-in is over
  const double snow = PlayAreaBrightness(LevelFrame("weather_level_1_snow"));
  EXPECT_GT(snow, plain + 5.0) << "the flakes add light";
  level->snow->SetUp(false, 0.0f);
  StepLevel(1800);

  level->shadowMap = Game::ShadowMap::Create(60.0f, true);
  level->AddObject(level->shadowMap);
  StepLevel(1);
  const std::vector<uint32_t> fog = LevelFrame("weather_level_1_fog");
  EXPECT_GT(PlayAreaBrightness(fog), plain + 40.0) << "veiled white";
  EXPECT_LT(PlayAreaBrightness(fog), 3 * 255.0 - 100.0) << "the level shows through, most where the puffs are";
}

}  // namespace
