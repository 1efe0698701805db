/*
 * Steps a strength value up and down while flashes remain, and paints it as two red quads beside
 * the 1024-wide view.
 */
#include "game/level/level_red_strip.h"

#include <algorithm>

#include "game/app/game_loop.h"
#include "presentation/quad_batcher.h"

namespace Game {

namespace {

constexpr int32_t kLayer = 9800;
constexpr float kRate = 3.0f;  // alpha per second, up and down
constexpr float kStrength = 0.35f;
constexpr float kBandWidth = 171.0f;
constexpr float kViewWidth = 1024.0f;
constexpr float kViewHeight = 768.0f;

}  // namespace

LevelScreenRedStrip::LevelScreenRedStrip() { layer = kLayer; }

Handle<LevelScreenRedStrip> LevelScreenRedStrip::Create() { return ::Create<LevelScreenRedStrip>(); }

void LevelScreenRedStrip::Update(float dt) {
  if (flashesLeft <= 0) return;
  if (rising) {
    // A long step, say dt 0.5 from 0, gives 1.5 and is cut to 1; the excess is dropped, so one
    // call turns at most once.
    alpha = std::clamp(alpha + kRate * dt, 0.0f, 1.0f);
    // Exact comparison works because clamp returns the bound itself.
    if (alpha == 1.0f) rising = false;
  } else {
    alpha = std::clamp(alpha - kRate * dt, 0.0f, 1.0f);
    if (alpha == 0.0f) {
      --flashesLeft;
      rising = true;
    }
  }
}

void LevelScreenRedStrip::Draw(QuadBatcher& batcher) {
  // Full strength gives 0.35 x 255 = 89.25, stored as 89.
  const Color red{255, 0, 0, static_cast<uint8_t>(alpha * kStrength * 255.0f)};
  DrawImageRect(batcher, nullptr, QuadRect{-kBandWidth, 0.0f, kBandWidth, kViewHeight}, red, 0.0f);
  DrawImageRect(batcher, nullptr, QuadRect{kViewWidth, 0.0f, kBandWidth, kViewHeight}, red, 0.0f);
}

}  // namespace Game
