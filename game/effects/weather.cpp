#include "game/effects/weather.h"

#include <algorithm>

#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr int32_t kLayer = 20;
constexpr int32_t kParticlesPerPoint = 8;

}  // namespace

Precipitation::Precipitation(float slowestFall, float power) : slowestFall_(slowestFall) {
  layer = kLayer;
  SetUp(true, power);
}

void Precipitation::SetUp(bool enabled, float power) {
  // Written so that a power that is not a number counts as 0.
  intensity = enabled && power > 0.0f ? std::min(power, 100.0f) : 0.0f;
  active = intensity != 0.0f;
  particles = kParticlesPerPoint * TruncToInt32(intensity);
  fallTime = slowestFall_ - intensity / 20.0f;
}

}  // namespace Game
