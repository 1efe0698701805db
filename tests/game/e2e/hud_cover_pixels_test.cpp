// Every level of the sample in play (its speech windows gone), drawn twice in the same state: once
// with everything the level draws, once with what the HUD's opaque panels paint over left out. The
// two read-backs are the same but for the rounding of the cut pieces' texture coordinates (one step
// of a channel at most, within the two the pixel tests allow), and the second fills fewer pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx.h"
#include "game/characters/npc_dialog.h"
#include "presentation/quad_batcher.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class HudCoverPixels : public game_test::SampleGlPlayedLevel, public testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    QuadBatcher::leaveOutCovered = true;
    gfx::SetFillCounting(false);
    SampleGlPlayedLevel::TearDown();
  }
  // The level's frame read back, and the back buffer's pixels its draws covered.
  std::vector<uint32_t> Draw(bool leaveOut, double& filled) {
    QuadBatcher::leaveOutCovered = leaveOut;
    game->currentScreen = level;
    gfx::SetFillCounting(true);
    gfx::TakeFillStats();
    QuadBatcher batcher;
    batcher.BeginFrame();
    game->Draw(batcher);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    filled = gfx::TakeFillStats().backBufferPixels;
    gfx::SetFillCounting(false);
    QuadBatcher::leaveOutCovered = true;
    return ReadBackBuffer();
  }
};

TEST_P(HudCoverPixels, TheLevelInPlayLooksTheSameWithoutWhatTheHudHides) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(GetParam(), false));
  // In play: the speech windows a level opens with (or starts later) taken off as they come.
  for (int i = 0; i < 10; ++i) {
    StepLevel(30);
    game_test::RemoveAllOf<Game::NPCDialog>(*level);
  }
  StepLevel(1);
  double all = 0.0, shown = 0.0;
  const std::vector<uint32_t> before = Draw(false, all);
  const std::vector<uint32_t> after = Draw(true, shown);
  ASSERT_EQ(before.size(), after.size());
  size_t differ = 0, first = 0;
  int most = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i] && differ++ == 0) first = i;
    for (int shift = 0; shift < 24; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((before[i] >> shift) & 0xFF) - static_cast<int>((after[i] >> shift) & 0xFF)));
  }
  EXPECT_LE(most, 1) << differ << " pixels differ, first at x " << first % kWideWidth << ", y " << first / kWideWidth;
  if (most > 1) {
    Save("hud_cover_before_" + std::to_string(GetParam()), before, kWideWidth, kHeight);
    Save("hud_cover_after_" + std::to_string(GetParam()), after, kWideWidth, kHeight);
  }
  // The bottom band alone hides more than 5 % of a screen of the ground.
  EXPECT_LT(shown, all - 0.05 * kWideWidth * kHeight) << "before " << all / (kWideWidth * kHeight) << " screens";
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, HudCoverPixels, testing::ValuesIn(game_test::SampleLevelNumbers()),
                         game_test::LevelTestName);

}  // namespace
