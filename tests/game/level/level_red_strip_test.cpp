// The red strip's flashes: their count, their length, and a flash cut short.

#include "game/level/level_red_strip.h"

#include <gtest/gtest.h>

#include "runtime/handle_table.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Steps the strip until it rests (at most 10 s); the time it took, and how often it faded out.
struct Flashes {
  float seconds = 0.0f;
  int flashes = 0;
};
Flashes RunToRest(Game::LevelScreenRedStrip& strip) {
  Flashes run;
  while (strip.flashesLeft > 0 && run.seconds < 10.0f) {
    const int before = strip.flashesLeft;
    strip.Update(kStep);
    run.seconds += kStep;
    if (strip.flashesLeft < before) ++run.flashes;
  }
  return run;
}

TEST(LevelRedStrip, RestsUntilToldThenRunsItsFlashesOfTwoThirdsOfASecond) {
  Handle<Game::LevelScreenRedStrip> strip = Game::LevelScreenRedStrip::Create();
  EXPECT_EQ(strip->flashesLeft, -1);
  EXPECT_EQ(strip->alpha, 0.0f);
  strip->Update(0.5f);
  EXPECT_EQ(strip->alpha, 0.0f) << "at rest";

  strip->flashesLeft = 2;
  strip->rising = true;
  strip->Update(1.0f / 6.0f);
  EXPECT_NEAR(strip->alpha, 0.5f, 1e-6f);
  const Flashes run = RunToRest(*strip);
  EXPECT_EQ(run.flashes, 2);
  EXPECT_NEAR(run.seconds + 1.0f / 6.0f, 4.0f / 3.0f, 3 * kStep);
  EXPECT_EQ(strip->flashesLeft, 0);
  EXPECT_EQ(strip->alpha, 0.0f);
  EXPECT_TRUE(strip->rising);
  strip->Update(kStep);
  EXPECT_EQ(strip->alpha, 0.0f) << "at rest again";
}

TEST(LevelRedStrip, TrimmedToOneDuringItsFirstRiseItEndsThatFlash) {
  Handle<Game::LevelScreenRedStrip> strip = Game::LevelScreenRedStrip::Create();
  strip->flashesLeft = 2;
  strip->rising = true;
  for (int i = 0; i < 5; ++i) strip->Update(kStep);
  ASSERT_GT(strip->alpha, 0.0f);
  strip->flashesLeft = 1;  // a press that an object took
  const Flashes run = RunToRest(*strip);
  EXPECT_EQ(run.flashes, 1);
  EXPECT_NEAR(run.seconds + 5 * kStep, 2.0f / 3.0f, 3 * kStep);
  EXPECT_EQ(strip->alpha, 0.0f);
}

}  // namespace
