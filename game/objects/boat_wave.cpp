#include "game/objects/boat_wave.h"

#include <algorithm>

#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/log.h"

namespace Game {

BoatWave::BoatWave() {
  if (FindSpriteAnimation(String(kPicture))) {
    picture = Animation::MakeFromCString(kPicture);
  } else {
    kqLog("objects", "the boat wave's picture \"%s\" is missing: the wave is not drawn", kPicture);
  }
  x = y = 0.0f;
  width = height = kSize;
}

void BoatWave::Update(float dt) {
  GameObject::Update(dt);
  alpha = std::clamp(alpha + (moving ? dt : -dt), 0.0f, 1.0f);
  waveTime = moving || alpha != 0.0f ? waveTime + dt * 0.5f : 0.0f;
  if (picture) picture->Update(dt);
}

void BoatWave::Draw(QuadBatcher& batcher) {
  const auto a = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  if (!picture || a == 0) return;
  picture->DrawRotated(batcher, x, y, width, height, heading, {0.5f, 0.5f}, Color{255, 255, 255, a});
}

}  // namespace Game
