#include "game/effects/shadow_map.h"

#include <algorithm>

namespace Game {

namespace {

constexpr int32_t kLayer = 30;
constexpr float kViewWidth = 1024.0f;
constexpr float kViewHeight = 768.0f;

}  // namespace

ShadowMap::ShadowMap() {
  layer = kLayer;
  width = kViewWidth;
  height = kViewHeight;
}

ShadowMap::ShadowMap(float densityPercent, bool fogPuffs) : ShadowMap() {
  mode = fogPuffs ? 1 : 0;
  density = DensityOf(densityPercent);
}

float ShadowMap::DensityOf(float percent) { return percent > 0.0f ? std::min(percent / 100.0f, 1.0f) : 0.0f; }

}  // namespace Game
