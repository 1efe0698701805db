// The scenery of the sample's first two chapters and their bonus level drawn on the GPU: every still
// decoration a level's layout places, every mended palisade and every group of will-o'-the-wisps
// leaves its mark on the level's frame (a frame with it against one without it, inside its box),
// so none is left without its picture, hidden under the bars of the screen or covered whole by what
// stands in front of it. The frames are left in test_output to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/characters/decoration_object.h"
#include "game/characters/npc_dialog.h"
#include "game/level/level.h"
#include "game/objects/bridge.h"
#include "game/objects/wisps.h"
#include "presentation/quad_batcher.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class EarlySceneryPixels : public game_test::SampleGlPlayedLevel, public testing::WithParamInterface<int32_t> {
 protected:
  // The pixels inside the box (clipped to the frame) that differ between the two frames.
  static int32_t ChangedIn(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without,
                           const QuadRect& box) {
    const float left = std::max(box.x, static_cast<float>(-kBand));
    const float right = std::min(box.x + box.width, static_cast<float>(kWideWidth - kBand));
    const float top = std::max(box.y, 0.0f), bottom = std::min(box.y + box.height, static_cast<float>(kHeight));
    int32_t changed = 0;
    for (float x = left; x < right; x += 1.0f) {
      for (float y = top; y < bottom; y += 1.0f) changed += SamePixel(PixelAt(with, x, y), PixelAt(without, x, y)) ? 0 : 1;
    }
    return changed;
  }
};

TEST_P(EarlySceneryPixels, EveryPieceOfScenerysLeavesItsMarkOnTheFrame) {
  if (IsSkipped()) return;
  const int32_t n = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadLevel(n, false));
  // A story window that opens the level (level 9's elder) is closed, as a player closes it; then
  // on past the wisps' fade-in.
  StepLevel(30);
  for (Game::NPCDialog* window : game_test::ObjectsOn<Game::NPCDialog>(*level)) window->Hide();
  StepLevel(210);

  struct Piece {
    Game::GameObject* object;
    std::string name;
    QuadRect box;
  };
  std::vector<Piece> pieces;
  for (Game::DecorationObject* d : game_test::ObjectsOn<Game::DecorationObject>(*level)) {
    pieces.push_back({d, std::string(d->objectTemplate->name.View()), {d->x, d->y, d->width, d->height}});
  }
  for (Game::Bridge* b : game_test::ObjectsOn<Game::Bridge>(*level)) {
    const std::string name(b->objectTemplate->name.View());
    if (name.starts_with("Objects\\Fence\\Fence2_")) pieces.push_back({b, name, {b->x, b->y, b->width, b->height}});
  }
  for (Game::Wisps* w : game_test::ObjectsOn<Game::Wisps>(*level)) {
    // The lights circle up to 30 pixels about the group's middle and rise 50 above it.
    pieces.push_back({w, "wisps", {w->x + 10.0f, w->y - 40.0f, 80.0f, 140.0f}});
  }
  ASSERT_GE(pieces.size(), 2u) << "level " << n << " has scenery";

  const std::vector<uint32_t> with = LevelFrame("level_" + std::to_string(n) + "_scenery");
  for (const Piece& piece : pieces) piece.object->removeRequested = 1;
  StepLevel(1);
  const std::vector<uint32_t> without = LevelFrame("level_" + std::to_string(n) + "_no_scenery");
  for (const Piece& piece : pieces) {
    EXPECT_GT(ChangedIn(with, without, piece.box), 40)
        << piece.name << " at (" << piece.box.x << ", " << piece.box.y << ") on level " << n << " shows";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EarlySceneryPixels, testing::Values(-1, 5, 6, 7, 9, 10, 13, 14, 16, 17, 18, 19, 41),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return info.param < 0 ? "level_minus" + std::to_string(-info.param)
                                                 : "level_" + std::to_string(info.param);
                         });

}  // namespace
