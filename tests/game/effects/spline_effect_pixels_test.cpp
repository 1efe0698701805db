// The spline effects on the OpenGL device, on the sample's level 1 loaded from its files: a reached
// goal's sparks on their way from the main building to the goal's line, and a hidden path's sparks
// running along it. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/app/resource_kinds.h"
#include "game/effects/goal_completed_effect.h"
#include "game/effects/spline.h"
#include "game/effects/spline_effect.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

// The level is drawn through the OpenGL device and read back as pixels. The tests count
// spark-coloured pixels in a window around the flight's head and compare them with the same window
// before the flight, so warm scenery weighs on both sides.
class SplineEffectPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // The spark-lit pixels within `radius` of a point of the game view: warm and bright, every other
  // pixel looked at.
  static int SparksAround(const std::vector<uint32_t>& px, float cx, float cy, int radius) {
    // A radius of 16 gives 17 by 17 samples, 289 in all; the thresholds in the tests are counts of
    // such samples, not of all the pixels in the window.
    int lit = 0;
    for (int y = static_cast<int>(cy) - radius; y <= static_cast<int>(cy) + radius; y += 2) {
      for (int x = static_cast<int>(cx) - radius; x <= static_cast<int>(cx) + radius; x += 2) {
        // Points off the frame are dropped before PixelAt reads them; x may reach into the side
        // bands, y may not leave the view.
        if (y < 0 || y >= kHeight || x < -kBand || x >= 1024 + kBand) continue;
        const Pixel p = PixelAt(px, static_cast<float>(x), static_cast<float>(y));
        // Blue is not tested, so white sparks count as well as yellow ones.
        if (p.r > 220 && p.g > 170) ++lit;
      }
    }
    return lit;
  }
};

TEST_F(SplineEffectPixels, AGoalsSparksRunFromTheMainBuildingToTheGoalsLine) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(1, false));
  StepLevel(5);
  Game::GoalItem& wood = *Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::Wood);
  Game::ValueObject& counter = *dynamic_cast<Game::HudServices&>(*level->gui).Counter(Game::ResourceKind::Wood);
  const std::vector<uint32_t> before = LevelFrame("goal_sparks_before");
  // The gap to the goal is added to the counter's current target: with 5 in stock and a goal of 20
  // it rises by 15.
  counter.change.AnimateTo(counter.change.target + static_cast<float>(wood.Target() - counter.Amount()));
  StepLevel(1);
  const std::vector<Game::GoalCompletedEffect*> flying = game_test::ObjectsOn<Game::GoalCompletedEffect>(*level);
  ASSERT_EQ(flying.size(), 1u);
  // A counted handle, because the effect leaves the level by itself while its position is still
  // read after the arrival.
  const Handle<Game::GoalCompletedEffect> effect =
      Handle<Game::GoalCompletedEffect>::FromIndexCounted(flying[0]->selfIndex);
  StepLevel(30);
  ASSERT_FALSE(effect->finished);
  const std::vector<uint32_t> half = LevelFrame("goal_sparks_half_way");
  const Point head{effect->x, effect->y};
  EXPECT_GT(SparksAround(half, head.x, head.y, 16), 5) << "sparks at the flight's head";
  EXPECT_GT(SparksAround(half, head.x, head.y, 60), SparksAround(before, head.x, head.y, 60) + 10)
      << "a trail behind it";

  for (int i = 0; i < 120 && !wood.confirmed; ++i) StepLevel(1);
  ASSERT_TRUE(wood.confirmed);
  const std::vector<uint32_t> arrived = LevelFrame("goal_sparks_arrived");
  EXPECT_GT(SparksAround(arrived, effect->x, effect->y, 30), 5) << "the last sparks at the goal's line";
  StepLevel(90);
  const std::vector<uint32_t> gone = LevelFrame("goal_sparks_gone");
  // The window at the old head must give the very count it had before the flight, so even one
  // leftover spark sample shows.
  EXPECT_EQ(SparksAround(gone, head.x, head.y, 60), SparksAround(before, head.x, head.y, 60)) << "the trail gone";
  EXPECT_TRUE(game_test::ObjectsOn<Game::GoalCompletedEffect>(*level).empty());
}

TEST_F(SplineEffectPixels, AHiddenPathsSparksRunAlongIt) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(1, false));
  StepLevel(5);
  const std::vector<uint32_t> before = LevelFrame("secret_path_before");
  const Handle<Game::Spline> hidden = Create<Game::Spline>();
  for (const Game::IntPoint p : {Game::IntPoint{150, 560}, {330, 470}, {520, 520}, {700, 430}, {860, 480}}) {
    hidden->AppendPoint(p.x, p.y);
  }
  const auto effect = Game::SecretPathApearringEffect::Create(Handle<Game::GameObject>(), hidden);
  StepLevel(35);
  const std::vector<uint32_t> half = LevelFrame("secret_path_half_way");
  // Green and blue are tested here, where SparksAround takes red and green. There is no bounds
  // check, so the path has to keep this window inside the frame.
  const auto glints = [&](const std::vector<uint32_t>& px) {
    int lit = 0;
    for (int y = static_cast<int>(effect->y) - 20; y <= static_cast<int>(effect->y) + 20; y += 2) {
      for (int x = static_cast<int>(effect->x) - 20; x <= static_cast<int>(effect->x) + 20; x += 2) {
        const Pixel p = PixelAt(px, static_cast<float>(x), static_cast<float>(y));
        lit += p.g > 200 && p.b > 150 ? 1 : 0;
      }
    }
    return lit;
  };
  EXPECT_GT(glints(half), glints(before) + 5) << "green-white glints at the flight's head";
}

}  // namespace
