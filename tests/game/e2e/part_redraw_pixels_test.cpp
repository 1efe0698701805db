// Levels of the sample played for some steps as the game's frame draws them, each frame probed and
// then drawn only where it changed over the picture presented last: the picture they build up is
// the one the last frame gives drawn whole, pixel for pixel. The levels are ones whose frames change
// in parts: workers and animals walking, a story window over a paused level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/frame_probe.h"
#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx.h"
#include "presentation/quad_batcher.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class PartRedrawPixels : public game_test::SampleGlPlayedLevel, public testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    grSetPartRedraw(true);
    gfx::SetFillCounting(false);
    SampleGlPlayedLevel::TearDown();
  }
  void DrawLevel() {
    game->currentScreen = level;
    QuadBatcher batcher;
    batcher.BeginFrame();
    game->Draw(batcher);
    batcher.EndFrame();
  }
  // A frame as the game's loop makes it: probed, then drawn and presented unless unchanged. The
  // screens of pixels it filled (0 when not drawn).
  double GameFrame() {
    grBeginProbe();
    DrawLevel();
    if (grPresentedLooksLike(grEndProbe())) return 0.0;
    gfx::TakeFillStats();
    grBeginFrame();
    DrawLevel();
    grEndFrame(nullptr, nullptr);
    return gfx::TakeFillStats().backBufferPixels / (double{kWideWidth} * kHeight);
  }
};

TEST_P(PartRedrawPixels, TheLevelDrawnInPartsLooksAsDrawnWhole) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(GetParam(), false));
  StepLevel(60);
  gfx::SetFillCounting(true);
  GameFrame();  // the first is drawn whole
  int partFrames = 0;
  for (int i = 0; i < 12; ++i) {
    StepLevel(1);
    const double screens = GameFrame();
    if (screens > 0.0 && screens < 0.9) ++partFrames;
  }
  const std::vector<uint32_t> built = ReadBackBuffer();
  grSetPartRedraw(false);
  grBeginFrame();
  DrawLevel();
  grEndFrame(nullptr, nullptr);
  const std::vector<uint32_t> whole = ReadBackBuffer();
  ASSERT_EQ(built.size(), whole.size());
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < built.size(); ++i) {
    if (built[i] != whole[i] && differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << "first at x " << first % kWideWidth << ", y " << first / kWideWidth << ": "
                        << std::hex << built[first] << " built up, " << whole[first] << " drawn whole";
  EXPECT_GT(partFrames, 0) << "some frames are drawn in parts";
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, PartRedrawPixels, testing::Values(-3, 6, 9, 15, 19, 33, 43),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param < 0 ? "Minus" + std::to_string(-info.param) : std::to_string(info.param);
                         });

}  // namespace
