#include "game/effects/firework.h"

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/resource_caches.h"

namespace Game {

namespace {
constexpr const char* kEffect = "data\\particles\\level_completed.pyro";
constexpr const char* kSound = "firework";
constexpr const char* kRecord = "Objects\\Fireworks\\Particles";
}  // namespace

Firework::Firework(IntPoint at, float delay) { Init(at, delay); }

Handle<Firework> Firework::Create(IntPoint at, float delay) {
  Handle<Firework> firework = ::Create<Firework>(at, delay);
  if (gGame && gGame->levelScreen) gGame->levelScreen->AddObject(firework);
  return firework;
}

void Firework::Init(IntPoint at, float startDelay) {
  delay = startDelay;
  particles = ParticlesObject::CreateWithRecord(String(kEffect), String(kRecord), true);
  particles->anchorX = static_cast<float>(at.x);
  particles->anchorY = static_cast<float>(at.y);
  sound = GetSound(String(kSound));
  layer = kLayer;
  particles->layer = kLayer;
}

void Firework::Update(float dt) {
  if (delay > 0.0f) {
    delay -= dt;
    return;
  }
  if (!particles->running) {
    particles->Start(0.0f);
    sound->Play(false);
    return;
  }
  // The burst's sparks are all born at the effect's first instant, which the first step has
  // emitted, so stopping now cuts nothing off; the stopped effect leaves its screen once its
  // particles are gone.
  particles->Stop();
  removeRequested = 1;  // the screen takes it off right after this update
}

}  // namespace Game
