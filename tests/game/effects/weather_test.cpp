// Rain and snow in the running game: the pools (a drop below the view waits for a budget, one drop
// in 19 a multidrop), the storm's darkening, the flakes' additive draw, a rainy and foggy lake level
// drawn and heard whole (drops, overlay, ripples, the loop through the pause menu and away to the
// map), a rain's loop silent from its start and stopped with the rain, and weather data that is
// missing or broken.

#include "game/effects/weather.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/screen_id.h"
#include "game/effects/shadow_map.h"
#include "game/level/level.h"
#include "presentation/game_sound.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"
#include "runtime/random.h"
#include "tests/game/effects/weather_level.h"
#include "tests/support/test_support.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;
using testing::HasSubstr;
using testing::IsEmpty;
using weather_test::Effect;
using weather_test::PageOf;

// Checks weather in two ways. Some tests boot the fixture's level, make a rain or snowfall of
// their own and call its Update and Draw by hand, so that each budget, random draw and quad can be
// worked out beforehand. Others boot a whole level and step the game, then read the effects, the
// log of drawn quads and meshes, the device calls, the playing sounds and the error log. The draw
// log may already hold quads, so tests that call Draw themselves note its size first and read on
// from there.
constexpr float kStep = 0.017f;

class WeatherTest : public weather_test::WeatherLevel {};

// Whether a sound of that name sounds now.
bool Sounding(const char* name) {
  // An entry in the playing list is not proof of sound, as a paused loop may still be listed. Each
  // reference on the way is tested before use, and the sound library has the last word.
  for (const SecondRef<SoundInstance>& instance : gSoundManager->playing) {
    if (instance && instance->sound && instance->sound->name == name && sndIsPlaying(instance->sound)) return true;
  }
  return false;
}

// ---- The pools.

TEST_F(WeatherTest, ADropBelowTheViewFallsOnUntilABudgetRecyclesIt) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  Handle<Game::Rain> rain = Game::Rain::Create(50.0f);  // pool 400, 3.5 s
  // At y = 800 the drop is already below the view, whose height is 768, so it is due to be made
  // again as soon as the budget reaches one.
  rain->drops.Append(Game::WeatherParticle{.age = 0.5f, .scale = 1.0f, .x = 100.0f, .y = 800.0f, .dirX = -0.2f,
                                           .dirY = 1.0f, .speed = 300.0f});
  rain->Update(0.001f);  // a budget of 400 x 0.001 / 3.5 = 0.11: nothing is made
  ASSERT_EQ(rain->drops.Count(), 1);
  // This reference is good only until the next Update, which appends a second drop and may move
  // the list's storage. The checks after that step index the list afresh.
  const Game::WeatherParticle& drop = rain->drops[0];
  // The expected place uses the speed from before the step: 800 + 300 x 0.001 = 800.3.
  EXPECT_FLOAT_EQ(drop.y, 800.0f + 300.0f * 0.001f) << "it falls on";
  EXPECT_FLOAT_EQ(drop.x, 100.0f - 0.2f * 300.0f * 0.001f);
  // Gravity less a drag of 0.3 % of the speed: 9.8 - 0.9 = 8.9 per second, so one millisecond
  // brings 300 to 300.0089.
  EXPECT_FLOAT_EQ(drop.speed, 300.0f + (9.8f - 300.0f * 0.003f) * 0.001f);
  EXPECT_FLOAT_EQ(drop.age, 0.501f);

  rain->Update(kStep);  // 0.11 carried + 1.94: two, the first for the drop that left the view
  ASSERT_EQ(rain->drops.Count(), 2);
  EXPECT_FLOAT_EQ(rain->drops[0].age, kStep) << "made again in place, then moved";
  // A plain drop at power 50 falls at most 550 x 0.017 = 9.35 pixels in this step, less than the
  // picture's height above the view where it starts.
  EXPECT_LT(rain->drops[0].y, 0.0f) << "from above the view";
  EXPECT_EQ(rain->drops[1].age, 0.0f) << "a new drop does not move in the step that makes it";
  EXPECT_EQ(rain->drops[1].y, -rain->dropHeight);
}

TEST_F(WeatherTest, DropsAndFlakesDrawTheirValuesInTheirOwnOrder) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  constexpr uint32_t kSeed = 4242;
  const float i = 50.0f;
  // Each call takes one number from the random sequence, so it must come where the game draws the
  // speed. At power 50 a multidrop gets 200 to 350, a plain drop 400 to 550.
  const auto speedOf = [&](int32_t kind) {
    return kind == 18 ? RandomFloat(2 * i + 100, 3 * i + 200) : RandomFloat(4 * i + 200, 5 * i + 300);
  };

  // A new drop: x, slant, scale, kind, speed.
  Handle<Game::Rain> rain = Game::Rain::Create(i);
  // Seeded after Create, so that nothing drawn while the rain was made can shift the sequence. The
  // step's budget is 400 x 0.017 / 3.5 = 1.94: one drop, with 0.94 carried on.
  HandleTable::randomState = kSeed;
  rain->Update(kStep);
  ASSERT_EQ(rain->drops.Count(), 1);
  // The same seed again: the draws below replay the ones Update has just made, and match only if
  // their order and ranges are the same.
  HandleTable::randomState = kSeed;
  Game::WeatherParticle expected;
  expected.x = RandomFloat(-171.0f, 1024.0f);
  expected.dirX = RandomFloat(-0.3f, -0.1f);
  expected.scale = RandomFloat(0.75f, 0.005f * i + 0.85f);
  // The draw has 19 outcomes, 0 to 18, and only 18 gives a multidrop.
  expected.kind = RandomInt(0, 18) == 18 ? 18 : 0;
  expected.speed = speedOf(expected.kind);
  const Game::WeatherParticle& made = rain->drops[0];
  EXPECT_EQ(made.x, expected.x);
  EXPECT_EQ(made.dirX, expected.dirX);
  EXPECT_EQ(made.scale, expected.scale);
  EXPECT_EQ(made.kind, expected.kind);
  EXPECT_EQ(made.speed, expected.speed);

  // A drop made again in place: kind, x, slant, scale, speed; then it moves.
  rain->drops[0].y = 900.0f;
  // Replaces the 0.94 left from the first update, so the budget below starts from a known value.
  rain->emitCarry = 0.5f;
  HandleTable::randomState = kSeed;
  rain->Update(0.006f);  // 0.5 + 0.69: one, for the old drop
  ASSERT_EQ(rain->drops.Count(), 1);
  HandleTable::randomState = kSeed;
  // The kind has to be drawn first here, because it decides the upper end of the scale (1.1 for a
  // multidrop, 0.9 for a plain drop at power 50) as well as the range of the speed.
  expected.kind = RandomInt(0, 18) == 18 ? 18 : 0;
  // A drop made again may start as far right as 1536, where a new one stops at 1024.
  expected.x = RandomFloat(-171.0f, 1536.0f);
  expected.dirX = RandomFloat(-0.3f, -0.1f);
  expected.scale = RandomFloat(0.5f, 0.005f * i + (expected.kind == 18 ? 0.85f : 0.65f));
  expected.speed = speedOf(expected.kind);
  const Game::WeatherParticle& again = rain->drops[0];
  EXPECT_EQ(again.kind, expected.kind);
  // Unlike a new drop, one made again moves in the same update, so x, y and age all include 0.006
  // s of travel.
  EXPECT_EQ(again.x, expected.x + expected.dirX * expected.speed * 0.006f);
  EXPECT_EQ(again.scale, expected.scale);
  EXPECT_EQ(again.y, -rain->dropHeight + expected.speed * 0.006f);
  EXPECT_EQ(again.age, 0.006f);

  // A new flake: x, slant, scale, phase, speed.
  Handle<Game::SnowFall> snow = Game::SnowFall::Create(40.0f);  // 320 in 23 s
  HandleTable::randomState = kSeed;
  // The budget is 320 x 0.1 / 23 = 1.39, which makes one flake.
  snow->Update(0.1f);
  ASSERT_EQ(snow->flakes.Count(), 1);
  HandleTable::randomState = kSeed;
  const Game::WeatherParticle& flake = snow->flakes[0];
  // Each expectation from here to the speed draws the next random number, so these lines must stay
  // in this order. The height at the end uses no draw.
  EXPECT_EQ(flake.x, RandomFloat(-171.0f, 1024.0f));
  EXPECT_EQ(flake.dirX, RandomFloat(-0.3f, -0.1f));
  EXPECT_EQ(flake.scale, RandomFloat(0.5f, 0.005f * 40.0f + 0.65f) * 0.75f);
  // A flake's age starts between -pi and 0 rather than at 0. The sway is a sine of the age, so
  // flakes made together do not swing in step.
  EXPECT_EQ(flake.age, RandomFloat(-std::numbers::pi_v<float>, 0.0f));
  EXPECT_EQ(flake.speed, RandomFloat(40.0f / 20.0f + 5.0f, 40.0f / 20.0f + 10.0f));
  EXPECT_EQ(flake.y, -snow->flakeHeight);
}

TEST_F(WeatherTest, AboutOneDropInNineteenIsAMultidrop) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  Handle<Game::Rain> rain = Game::Rain::Create(100.0f);  // pool 800, 1 s
  // Far more drops than the pool of 800, all below the view. Update neither trims the surplus nor
  // leaves budget for new drops.
  for (int i = 0; i < 10000; ++i) rain->drops.Append(Game::WeatherParticle{.y = 1000.0f});
  // A fixed seed makes the count below the same on each run.
  HandleTable::randomState = 94;
  rain->Update(12.5f);  // a budget of exactly 10,000: every drop is made again
  int multidrops = 0;
  for (const Game::WeatherParticle& drop : rain->drops) {
    ASSERT_TRUE(drop.kind == 0 || drop.kind == Game::Rain::kMultidrop) << drop.kind;
    multidrops += drop.kind == Game::Rain::kMultidrop ? 1 : 0;
  }
  EXPECT_EQ(rain->drops.Count(), 10000) << "nothing appended: the budget went on the old drops";
  // 10000 / 19 is 526 in whole numbers. The standard deviation is about 22, so 70 allows roughly
  // three of them either way.
  EXPECT_NEAR(multidrops, 10000 / 19, 70);
}

TEST_F(WeatherTest, AFlakeSwaysAndFallsFasterEachSecond) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  Handle<Game::SnowFall> snow = Game::SnowFall::Create(40.0f);  // pool 320, 23 s
  // 60 steps are 1.02 s, and 320 x 1.02 / 23 = 14.2 gives 14 flakes of differing ages.
  for (int i = 0; i < 60; ++i) snow->Update(kStep);
  ASSERT_GT(snow->flakes.Count(), 0);
  for (const Game::WeatherParticle& flake : snow->flakes) {
    EXPECT_GE(flake.speed, 40.0f / 20.0f + 5.0f);
    // The fastest start is 12, and a flake gains 6 per second: after 1.02 s none may exceed 12 +
    // 6.12 = 18.12.
    EXPECT_LE(flake.speed, 40.0f / 20.0f + 10.0f + 6.0f * 60 * kStep);
    EXPECT_GE(flake.dirX, -0.3f);
    EXPECT_LE(flake.dirX, -0.1f);
    EXPECT_LE(flake.scale, (0.005f * 40.0f + 0.65f) * 0.75f);
  }
  const float fade = snow->fade;
  EXPECT_NEAR(fade, 60 * kStep / 30.0f, 1e-5f) << "it fades in over 30 s";

  // Marks the end of the log, so that only the quads of the Draw below are compared with the
  // flakes.
  const size_t before = Draws().Quads().size();
  snow->Draw(*g_quadBatcher);
  const std::vector<game_test::DrawLog::Quad> quads(Draws().Quads().begin() + static_cast<long>(before),
                                                    Draws().Quads().end());
  ASSERT_EQ(quads.size(), static_cast<size_t>(snow->flakes.Count()));
  const Game::WeatherParticle& first = snow->flakes[0];
  // The sway is added only when drawing: up to 15 pixels times the scale to either side of the
  // flake's own x, which stays as it was.
  EXPECT_NEAR(quads[0].rect.x, first.x + 15.0f * first.scale * std::sin(3.0f * first.age), 1e-3f) << "the sway";
  // The slant is negative, so the angle is positive: -0.3 turns the picture by about 0.305
  // radians.
  EXPECT_FLOAT_EQ(quads[0].angle, -std::asin(first.dirX));
  for (const game_test::DrawLog::Quad& q : quads) {
    EXPECT_EQ(q.material, &Game::kAdditiveMaterial);
    // The alpha is cut, not rounded: 0.034 x 255 = 8.67 becomes 8.
    EXPECT_EQ(q.colour.a, static_cast<uint8_t>(fade * 255.0f));
  }
  EXPECT_EQ(g_quadBatcher->material, nullptr) << "the default material is back";
}

// ---- The storm.

TEST_F(WeatherTest, OnlyRainAboveSeventyDarkensTheViewAndItClearsAgain) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  struct Case {
    float power;
    bool darkens;
  };
  // 70 itself does not darken, so the limit is exclusive; 70.5 shows that the storm starts just
  // above it.
  for (const Case c : {Case{70.0f, false}, Case{70.5f, true}, Case{100.0f, true}}) {
    Handle<Game::Rain> rain = Game::Rain::Create(c.power);
    // 65 steps are 1.105 s. The storm is full after a second and must stop at exactly 1.
    for (int i = 0; i < 65; ++i) rain->Update(kStep);  // 1.1 s
    EXPECT_EQ(rain->storm, c.darkens ? 1.0f : 0.0f) << c.power;

    const size_t before = Draws().Quads().size();
    rain->Draw(*g_quadBatcher);
    EXPECT_EQ(g_quadBatcher->material, nullptr) << c.power << ": the default material is back";
    // The fill is the one quad without a picture and comes before the drops. The size is compared
    // first, since a Draw that logged nothing would leave no quad at that index.
    const bool filled = Draws().Quads().size() > before && !Draws().Quads()[before].picture;
    ASSERT_EQ(filled, c.darkens) << c.power;
    // A rain that never darkened has no storm to clear, so the rest is for the two stronger cases.
    if (!filled) continue;
    const game_test::DrawLog::Quad& fill = Draws().Quads()[before];
    EXPECT_EQ(fill.material, &Game::kShadowMapMaterial);
    // 0.75 x 255 = 191.25, cut to 191.
    EXPECT_EQ(fill.colour, (Color{0, 0, 10, 191})) << "at full storm the view keeps 75 %";
    // The fill reaches past the view: from -171 to 1195 across and from -10 to 770 down.
    EXPECT_EQ(fill.rect.x, -171.0f);
    EXPECT_EQ(fill.rect.y, -10.0f);
    EXPECT_EQ(fill.rect.width, 1366.0f);
    EXPECT_EQ(fill.rect.height, 780.0f);
    ASSERT_GT(Draws().Quads().size(), before + 1);
    EXPECT_EQ(Draws().Quads()[before + 1].material, nullptr) << "the drops through the default material";

    // Weakens the same rain below the limit instead of making a new one, so the storm has to fade
    // from 1. 59 steps are 1.003 s; 58 would be 0.986 s, just short of the second it needs.
    rain->SetUp(true, 50.0f);
    for (int i = 0; i < 59; ++i) rain->Update(kStep);
    EXPECT_EQ(rain->storm, 0.0f) << c.power << ": the storm clears in a second";
  }
}

// ---- A rainy, foggy lake.

// Level 1's metadata with rain 60, no snow and fog 40, and its lake's wave sources.
std::string RainyFoggyLake() {
  return "<Level><Field Name=\"Weather\">" + Effect("Rain", true, "60") + Effect("Snow", false, "50") +
         Effect("Fog", true, "40") +
         "</Field><Field Name=\"Water\"><List Name=\"WaveSources\"><Field><SimpleField Name=\"Position\" "
         "Value=\"700;260\"/></Field></List></Field></Level>";
}

TEST_F(WeatherTest, ARainyFoggyLakeIsDrawnAndHeardAndItsRainStopsWithTheLevel) {
  ASSERT_NO_FATAL_FAILURE(
      Boot(SampleKit::FullSample().File("data\\settings\\levels\\level_metadata_01.bin", RainyFoggyLake()),
           BootTo::Level(1)));
  // A plain pointer, which does not keep the level alive. It is cleared before the map is
  // requested, as the level goes away with that change.
  Game::Level* level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->rain && level->shadowMap && level->ripples);
  level->ripples->HideCells({});  // shown: the sample's ground hides this water whole
  // A handle, held on purpose past the level's end, so that the rain can still be asked for its
  // loop on the map.
  Handle<Game::Rain> rain = level->rain;
  ASSERT_NE(rain->Loop(), nullptr);
  EXPECT_EQ(level->RainSound(), rain->Loop());
  // The volume is 0.6 x t / 5 while fading in, which stays below 0.02 for about the first sixth of
  // a second.
  EXPECT_LT(rain->Loop()->sound->volume, 0.02f) << "fading in from silence";

  Step(588);  // ten seconds
  // Drops the device calls of the ten seconds before, so the Clear calls read below belong to the
  // single frame that follows.
  Device().ClearCalls();
  Step();
  EXPECT_FLOAT_EQ(rain->Loop()->sound->volume, 0.6f) << "intensity / 100 once the fade-in is over";
  EXPECT_TRUE(Sounding("rain"));

  // The drops on layer 20, under the overlay's stretch on layer 30, and the water's mesh.
  EXPECT_EQ(rain->layer, 20);
  EXPECT_EQ(level->shadowMap->layer, 30);
  const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
  const Image* raindrop = PageOf(rain->raindrop);
  const auto stretch = std::find_if(quads.begin(), quads.end(), [&](const game_test::DrawLog::Quad& q) {
    return q.picture == level->shadowMap->overlay.Get() && q.material == &Game::kShadowMapMaterial;
  });
  ASSERT_NE(stretch, quads.end());
  EXPECT_EQ(stretch->colour, (Color{255, 255, 255, 255})) << "a fog's stretch is white";
  EXPECT_EQ(stretch->rect.x, -171.0f);
  EXPECT_EQ(stretch->rect.width, 1366.0f);
  EXPECT_EQ(stretch->rect.height, 768.0f);
  const auto firstDrop = std::find_if(quads.begin(), quads.end(),
                                      [&](const game_test::DrawLog::Quad& q) { return q.picture == raindrop; });
  ASSERT_NE(firstDrop, quads.end());
  // Quads are logged in drawing order, so an earlier position means drawn first and therefore
  // underneath.
  EXPECT_LT(firstDrop, stretch) << "the rain under the fog";
  EXPECT_GT(std::count_if(quads.begin(), quads.end(), [&](const auto& q) { return q.picture == raindrop; }), 100);
  const std::vector<std::string> clears = Device().CallsStartingWith("Clear(");
  // 0.6 x 255 = 153, which is 99 in hexadecimal; the alpha is written before the colour.
  EXPECT_THAT(clears, testing::Contains(HasSubstr("99ffffff"))) << "the fog's target: white, alpha 0.6 x 255";
  const std::vector<DrawnMesh>& meshes = Draws().Meshes();
  ASSERT_EQ(meshes.size(), 21u) << "the ripples' batches";
  for (const DrawnMesh& mesh : meshes) EXPECT_EQ(mesh.image, level->waterTarget.Get());

  // The pause menu holds the rain and lets it go again.
  Key(27);
  // The key only takes effect when a frame runs, so each press is followed by a step before the
  // sound is checked.
  Step();
  EXPECT_FALSE(Sounding("rain")) << "paused with the ambience";
  Key(27);
  Step();
  EXPECT_TRUE(Sounding("rain"));

  // Away to the map: no rain sounds there, though the test still holds the rain.
  level = nullptr;
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  // Waits for both halves of the change: a screen is shown and the level has been let go.
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen && !Game::gGame->levelScreen; }, 120, "the map"));
  Step(30);
  EXPECT_FALSE(Sounding("rain"));
  // The rain itself is still alive here, so it is leaving the level that took its loop, not the
  // rain's own end.
  EXPECT_EQ(rain->Loop(), nullptr);
  // Released before the log is read, so that an error logged while the rain is destroyed would
  // count too.
  rain = nullptr;
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(WeatherTest, ALevelWithoutRainPlaysItsLoopSilently) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(1)));
  const Handle<Game::Level> level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen);
  ASSERT_TRUE(level && level->rain);
  EXPECT_FALSE(level->rain->active);
  Step(60);
  ASSERT_NE(level->rain->Loop(), nullptr);
  // A rain that is switched off still has its loop running, at volume 0, rather than having no
  // loop at all.
  EXPECT_TRUE(Sounding("rain"));
  EXPECT_EQ(level->rain->Loop()->sound->volume, 0.0f);
  EXPECT_TRUE(level->rain->drops.IsEmpty());
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// A rain made on its own: its loop starts silent, before any update, and stops when the last
// handle lets the rain go.
TEST_F(WeatherTest, ARainsLoopStartsSilentAndStopsWithTheRain) {
  ASSERT_NO_FATAL_FAILURE(BootWith(""));
  const auto rainLoops = [] {
    return std::count_if(gSoundManager->playing.begin(), gSoundManager->playing.end(),
                         [](const SecondRef<SoundInstance>& instance) {
                           return instance && instance->sound && instance->sound->name == "rain" &&
                                  sndIsPlaying(instance->sound);
                         });
  };
  // The booted level may have a rain loop of its own, so the test compares with this count instead
  // of expecting 0 or 1.
  const auto before = rainLoops();
  Handle<Game::Rain> rain = Game::Rain::Create(100.0f);
  ASSERT_NE(rain->Loop(), nullptr);
  EXPECT_EQ(rain->Loop()->sound->volume, 0.0f) << "not at full volume before the first update";
  EXPECT_EQ(rainLoops(), before + 1);
  rain->Update(kStep);
  EXPECT_FLOAT_EQ(rain->Loop()->sound->volume, kStep / 5.0f) << "intensity / 100 x the fade";
  // This was the last handle, so the rain is destroyed here, and its loop must stop at once,
  // without a step.
  rain = nullptr;
  EXPECT_EQ(rainLoops(), before);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Missing and broken weather data.

TEST_F(WeatherTest, MissingPicturesAndRainSoundAreLoggedOnceEachAndTheLevelPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(BootWith(Effect("Rain", true, "80") + Effect("Snow", true, "80") + Effect("Fog", true, "50"),
                                   SampleKit::FullSample()
                                       .File("data\\images\\particles\\weather.xml", "<animations/>")
                                       .File("data\\sound.ini", game_test::SoundScriptWithout("rain"))));
  // Two seconds of frames that would use the missing data: a line logged per frame would show up
  // in the count below.
  Step(120);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 5u) << testing::PrintToString(errors);
  // The sound's name is searched with its quotes, because a bare rain would also match the
  // raindrop line.
  for (const char* missing : {"raindrop", "multidrop", "flake", "fog", "\"rain\""}) {
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const std::string& e) { return e.find(missing) != std::string::npos; }),
              1)
        << missing;
  }
  EXPECT_GT(level->rain->drops.Count(), 0) << "the rain falls unseen";
  EXPECT_EQ(level->RainSound(), nullptr) << "and unheard";
  EXPECT_GT(level->snow->flakes.Count(), 0);
  EXPECT_EQ(level->shadowMap->mode, 1);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores, as GoogleTest requires.
struct BrokenCase {
  const char* name;
  std::string weather;
  int errors;  // lines logged
  // GoogleTest finds this by its name and prints a failing case by its short name instead of its
  // raw bytes.
  friend void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }
};

class BrokenWeatherTest : public weather_test::WeatherLevel, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenWeatherTest, LoadsAndRuns) {
  const BrokenCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootWith(c.weather));
  Step(60);
  EXPECT_EQ(LogErrors().size(), static_cast<size_t>(c.errors)) << testing::PrintToString(LogErrors());
  // Still the level that was booted: the broken data did not make the game leave it for another
  // screen.
  EXPECT_EQ(Game::gGame->levelScreen.Get(), level);
}

// Absent elements, negative powers and an empty controller list are accepted without a line in the
// log. Only the controller whose animation cannot be found logs one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWeatherTest,
    testing::Values(
        BrokenCase{"EntriesWithoutElements",
                   "<Field Name=\"Rain\"/><Field Name=\"Snow\"/><Field Name=\"Fog\"><SimpleField Name=\"Enabled\" "
                   "Value=\"true\"/></Field>",
                   0},
        BrokenCase{"NegativePowers", Effect("Rain", true, "-20") + Effect("Snow", true, "-1") + Effect("Fog", true, "-5"),
                   0},
        BrokenCase{"NoFogControllers", Effect("Fog", true, "30") + "<List Name=\"FogControlers\"/>", 0},
        BrokenCase{"AControllerWithoutAnimation",
                   Effect("Fog", true, "30") +
                       "<List Name=\"FogControlers\"><Field><Field Name=\"Template\"><SimpleField Name=\"Path\" "
                       "Value=\"no\\such\\cloud\"/></Field><SimpleField Name=\"Range\" Value=\"50\"/></Field></List>",
                   1}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
