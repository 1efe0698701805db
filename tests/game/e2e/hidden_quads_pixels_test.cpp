// Every level of the sample drawn twice in the same state, once with every quad the game asks for
// and once with the quads that cannot show left out (beyond the clip, or of alpha 0 where the blend
// then changes nothing): the two read-backs are the same, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/gr_device.h"
#include "presentation/quad_batcher.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class HiddenQuadsPixels : public game_test::SampleGlPlayedLevel, public testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    QuadBatcher::skipHidden = true;
    SampleGlPlayedLevel::TearDown();
  }
  std::vector<uint32_t> Draw(bool skipHidden) {
    QuadBatcher::skipHidden = skipHidden;
    game->currentScreen = level;
    QuadBatcher batcher;
    batcher.BeginFrame();
    game->Draw(batcher);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    QuadBatcher::skipHidden = true;
    return ReadBackBuffer();
  }
};

TEST_P(HiddenQuadsPixels, TheLevelLooksTheSameWithoutTheQuadsThatCannotShow) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(GetParam(), false));
  StepLevel(60);
  const std::vector<uint32_t> all = Draw(false);
  const std::vector<uint32_t> shown = Draw(true);
  ASSERT_EQ(all.size(), shown.size());
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != shown[i] && differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << "first at x " << first % kWideWidth << ", y " << first / kWideWidth;
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, HiddenQuadsPixels, testing::ValuesIn(game_test::SampleLevelNumbers()),
                         game_test::LevelTestName);

}  // namespace
