/*
 * Waits out a delay, then runs a flash from 0 to 1 and plays one thunder, started with the flash
 * or after it. Update keeps the timing and asks for removal; Draw turns the progress into the
 * strength of an additive light.
 */
#include "game/effects/lightning.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/curves.h"

namespace Game {

namespace {

constexpr QuadRect kWideScreen{-171.0f, 0.0f, 1366.0f, 768.0f};

}  // namespace

Lightning::Lightning(float delaySeconds, bool afterFlash)
    : strikeSound(GetSound("lightning_strike")), soundAfterFlash(afterFlash), delay(delaySeconds) {
  layer = kLayer;
}

Handle<Lightning> Lightning::Create(float delaySeconds, bool soundAfterFlash) {
  Handle<Lightning> lightning = ::Create<Lightning>(delaySeconds, soundAfterFlash);
  if (gGame && gGame->levelScreen) gGame->levelScreen->AddObject(lightning);
  return lightning;
}

void Lightning::Update(float dt) {
  if (delay > 0.0f) {
    delay -= dt;
    return;
  }
  // Read before flash advances, unlike the test for the end below: with steps of 0.25 s flash goes
  // 0.375, 0.75, 1, and a thunder that waits for it starts on the fourth update.
  const bool thunderDue = flash >= 1.0f || !soundAfterFlash;
  if (!strikeInstance && thunderDue && strikeSound) strikeInstance = strikeSound->Play(false);
  flash = std::clamp(flash + kFlashRate * dt, 0.0f, 1.0f);
  const bool over = flash >= 1.0f || !soundAfterFlash;
  // The screen that steps it takes it off after this update, without skipping its neighbour.
  if (over && strikeInstance && !strikeInstance->IsPlaying()) removeRequested = 1;
}

void Lightning::Draw(QuadBatcher& batcher) {
  if (flash <= 0.0f) return;
  batcher.SetMaterial(&kAdditiveMaterial);
  const float value = TweenCurve(TweenCurves::LightningFlash).Evaluate(flash);
  // The clamp keeps the product inside a byte: a curve value of 0.4 gives alpha 102.
  const auto alpha = static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
  batcher.DrawFullImage({}, kWideScreen, Color{192, 192, 255, alpha});
  batcher.SetMaterial(nullptr);
}

}  // namespace Game
