// Game::Level::Draw: the ground and its side tiles under the screen's objects.

#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kScreenHeight = 768.0f;
constexpr float kViewWidth = 1024.0f;
constexpr float kSideBandWidth = 171.0f;
// A side tile's picture is 143 pixels wide and fills the 171-pixel band.
constexpr float kSideTileScale = kSideBandWidth / 143.0f;

}  // namespace

void Level::Draw(QuadBatcher& batcher) {
  DrawGround(batcher);
  GameScreen::Draw(batcher);
}

void Level::DrawGround(QuadBatcher& batcher) {
  if (!ground) return;
  ground->Draw(batcher, Point{0.0f, 0.0f}, kWhite);
  const float rowHeight = kScreenHeight / static_cast<float>(groundRows);
  for (int32_t i = 0; i < groundTiles.Count(); ++i) {
    Animation& tile = *groundTiles[i];
    const SpriteAnimation* picture = tile.spriteAnimation.Get();
    if (!picture || picture->FrameCount() == 0) continue;
    const float bandLeft = i % 2 == 0 ? -kSideBandWidth : kViewWidth;
    const float x = picture->boxLeft * kSideTileScale + bandLeft;
    const float y = static_cast<float>(i / 2) * rowHeight;
    tile.DrawRotated(batcher, x, y, picture->boxWidth * kSideTileScale, rowHeight, 0.0f, Point{0.0f, 0.0f}, kWhite);
  }
}

}  // namespace Game
