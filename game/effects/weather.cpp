/*
 * Simulates and draws rain and snow as pools of particles that differ in how a particle is made,
 * moved and drawn. SetUp turns a power into the intensity, pool size and fall time that each later
 * Update reads. Update moves the fade first, then passes the pool to StepParticlePool with
 * callbacks that renew, create and move a particle; Draw only reads the result. Rain also keeps a
 * storm level and a looping sound, both driven from its Update.
 */
#include "game/effects/weather.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sound/sound_lib.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr int32_t kLayer = 20;
constexpr int32_t kParticlesPerPoint = 8;
constexpr float kLeftEdge = -171.0f;        // of the wide view
constexpr float kRespawnRight = 1536.0f;    // a particle made again comes in from up to here
constexpr float kNewRight = 1024.0f;        // a new one from up to here
constexpr float kRainFadeSeconds = 5.0f;
constexpr float kSnowFadeSeconds = 30.0f;
constexpr float kStormFloor = 0.75f;  // the view keeps this much of its brightness at full storm
// Reaches 10 pixels above and 2 below the 768-pixel-high view.
constexpr QuadRect kStormRect{-171.0f, -10.0f, 1366.0f, 780.0f};
constexpr float kSway = 15.0f;  // a flake's sideways swing, pixels per unit of scale
constexpr Point kCentre{0.5f, 0.5f};

constexpr const char* kRaindropPicture = "data\\images\\particles\\raintest\\raindrop";
constexpr const char* kMultidropPicture = "data\\images\\particles\\raintest\\multidrop";
constexpr const char* kFlakePicture = "data\\images\\particles\\snow\\flake";
constexpr const char* kRainSound = "rain";

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// An opacity as an alpha byte: trunc(v x 255), held to 0..255 (a drop far below the view would
// otherwise come out negative).
uint8_t AlphaByte(float v) { return static_cast<uint8_t>(std::clamp(TruncToInt32(v * 255.0f), 0, 255)); }

Color White(uint8_t alpha) { return Color{255, 255, 255, alpha}; }

// The turn of a particle's picture along its slant.
float SlantAngle(float dirX) { return -std::asin(dirX); }

}  // namespace

// ---- Precipitation.

Precipitation::Precipitation(float slowestFall, float power) : slowestFall_(slowestFall) {
  layer = kLayer;
  // SetUp reads slowestFall_, which the initialiser list has already set.
  SetUp(true, power);
}

void Precipitation::SetUp(bool enabled, float power) {
  // Written so that a power that is not a number counts as 0.
  intensity = enabled && power > 0.0f ? std::min(power, 100.0f) : 0.0f;
  // Tested on the untruncated intensity: a power of 0.5 makes the effect active, so it fades in,
  // yet gives a pool of 0 particles. A power of 50.9 gives 8 x 50 = 400.
  active = intensity != 0.0f;
  particles = kParticlesPerPoint * TruncToInt32(intensity);
  // With the power held to 100 this stays at 1 s or more for rain and 20 s or more for snow, so
  // the division by the fall time in StepParticlePool never meets 0.
  fallTime = slowestFall_ - intensity / 20.0f;
}

void Precipitation::Fade(float dt, float seconds) { fade = Clamp01(active ? fade + dt / seconds : fade - dt / seconds); }

Handle<Animation> Precipitation::Picture(const char* name) {
  // The error ends here so that the effect is still built. The empty handle it returns makes
  // SizeOf give 0 x 0 and Draw skip those particles.
  try {
    return Animation::MakeFromCString(name);
  } catch (const GameError& error) {
    kqLogError("weather", "%s: its particles are not drawn", error.what());
    return {};
  }
}

Point Precipitation::SizeOf(const Handle<Animation>& picture) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (!sprite || sprite->FrameCount() == 0) return {};
  return {sprite->boxWidth, sprite->boxHeight};
}

// ---- Rain.

Rain::Rain(float power) : Precipitation(6.0f, power) {
  drops.SetGrowStep(16);
  raindrop = Picture(kRaindropPicture);
  multidrop = Picture(kMultidropPicture);
  rainSound = GetSound(kRainSound);
  if (!rainSound || !rainSound->sound) {
    kqLogError("weather", "the sound \"%s\" is missing: the rain falls silently", kRainSound);
  } else {
    rainLoop = rainSound->Play(true);
    // Silent until the first update sets it: a dry level must not sound rain in its first frames.
    if (rainLoop->sound) sndSetVolume(rainLoop->sound, 0.0f);
  }
  const Point size = SizeOf(raindrop);
  dropWidth = size.x;
  dropHeight = size.y;
}

Rain::~Rain() { StopLoop(); }

void Rain::StopLoop() {
  if (rainLoop && rainLoop->sound) sndStop(rainLoop->sound);
  // Cleared so that a second call does nothing: ReleaseReferences may stop the loop before the
  // destructor calls this again.
  rainLoop = nullptr;
}

void Rain::ReleaseReferences() { StopLoop(); }

// At intensity 50 a raindrop starts at 400 to 550 pixels per second and a multidrop at 200 to 350.
float Rain::SpeedOf(int32_t kind) const {
  const float i = intensity;
  return kind == kMultidrop ? RandomFloat(2.0f * i + 100.0f, 3.0f * i + 200.0f)
                            : RandomFloat(4.0f * i + 200.0f, 5.0f * i + 300.0f);
}

// Resets every field of a drop already in the pool. The kind is drawn first because the largest
// scale depends on it; changing the order of the draws changes what a given seed replays.
void Rain::Respawn(WeatherParticle& drop) const {
  drop.kind = RandomInt(0, kMultidrop) == kMultidrop ? kMultidrop : 0;
  drop.x = RandomFloat(kLeftEdge, kRespawnRight);
  drop.dirX = RandomFloat(-0.3f, -0.1f);
  drop.y = -dropHeight;
  drop.dirY = 1.0f;
  // At intensity 100 this is 1.35 for a multidrop and 1.15 for a raindrop. The added constant
  // keeps it above the lower bound of 0.5 even at intensity 0.
  const float largest = 0.005f * intensity + (drop.kind == kMultidrop ? 0.85f : 0.65f);
  drop.scale = RandomFloat(0.5f, largest);
  drop.speed = SpeedOf(drop.kind);
  drop.age = 0.0f;
}

// Unlike Respawn, draws the scale before the kind, so both kinds share one range of sizes: 0.75 to
// 1.35 at intensity 100.
WeatherParticle Rain::NewDrop() const {
  WeatherParticle drop;
  drop.x = RandomFloat(kLeftEdge, kNewRight);
  drop.dirX = RandomFloat(-0.3f, -0.1f);
  drop.y = -dropHeight;
  drop.dirY = 1.0f;
  drop.scale = RandomFloat(0.75f, 0.005f * intensity + 0.85f);
  drop.kind = RandomInt(0, kMultidrop) == kMultidrop ? kMultidrop : 0;
  drop.speed = SpeedOf(drop.kind);
  drop.age = 0.0f;
  return drop;
}

void Rain::Update(float dt) {
  storm = Clamp01(intensity > kStormFrom ? storm + dt : storm - dt);
  Fade(dt, kRainFadeSeconds);
  // Follows Fade so that it uses this step's value. When the rain is switched off the intensity is
  // 0, so the sound falls silent at once while the drops still fade out over several seconds.
  if (rainLoop && rainLoop->sound) sndSetVolume(rainLoop->sound, intensity / 100.0f * fade);
  StepParticlePool(
      drops, particles, fallTime, emitCarry, dt, [this](WeatherParticle& p) { Respawn(p); },
      [this] { return NewDrop(); },
      [](WeatherParticle& p, float step) {
        // The speed before this step's acceleration moves the drop; the increased speed counts
        // from the next step.
        const float s = p.speed;
        p.speed += (9.8f - s * 0.003f) * step;
        p.x += p.dirX * s * step;
        p.y += p.dirY * s * step;
        p.age += step;
      });
}

void Rain::Draw(QuadBatcher& batcher) {
  // Drawn before the early return below, since the darkening does not depend on there being drops
  // to show.
  if (storm > 0.0f) {
    const Material* before = batcher.material;
    batcher.SetMaterial(&kShadowMapMaterial);
    // The alpha falls as the storm grows: a storm of 0.5 gives 0.875, alpha 223, and a full storm
    // 0.75, alpha 191.
    batcher.DrawImage({}, kStormRect, TextureRect{0.0f, 0.0f, 1.0f, 1.0f},
                      Color{0, 0, 10, AlphaByte(kStormFloor + (1.0f - kStormFloor) * (1.0f - storm))});
    batcher.SetMaterial(before);
  }
  if (drops.IsEmpty() || fade <= 0.0f) return;
  const Point multidropSize = SizeOf(multidrop);
  // At most 0.05, at intensity 100: a small opacity that does not depend on the drop's height.
  const float share = intensity / 1000.0f * 0.5f;
  for (const WeatherParticle& drop : drops) {
    if (drop.kind == kMultidrop) {
      if (!multidrop) continue;
      // At full fade and intensity 100 a multidrop has alpha 140 at y 0 (0.5 + 0.05) and 12 at y
      // 768, where only the share is left.
      const Color colour = White(AlphaByte(((1.0f - drop.y / 768.0f) * 0.5f + share) * fade));
      multidrop->DrawRotated(batcher, drop.x, drop.y, drop.scale * multidropSize.x, drop.scale * multidropSize.y, 0.0f,
                             kCentre, colour);
    } else {
      if (!raindrop) continue;
      // Dividing by 960 rather than 768 leaves a raindrop some height-dependent opacity at the
      // bottom edge: 0.2 x 0.2 = 0.04 at y 768.
      const Color colour = White(AlphaByte(((1.0f - drop.y / 960.0f) * 0.2f + share) * fade));
      raindrop->DrawRotated(batcher, drop.x, drop.y, drop.scale * dropWidth, drop.scale * dropHeight,
                            SlantAngle(drop.dirX), kCentre, colour);
    }
  }
}

// ---- SnowFall.

SnowFall::SnowFall(float power) : Precipitation(25.0f, power) {
  flakes.SetGrowStep(16);
  flake = Picture(kFlakePicture);
  const Point size = SizeOf(flake);
  flakeWidth = size.x;
  flakeHeight = size.y;
}

// Serves both new and renewed flakes, which differ only in how far right they may start. The order
// of the draws is part of the replay from a seed.
WeatherParticle SnowFall::NewFlake(float right) const {
  WeatherParticle p;
  p.x = RandomFloat(kLeftEdge, right);
  p.dirX = RandomFloat(-0.3f, -0.1f);
  p.y = -flakeHeight;
  p.dirY = 1.0f;
  p.scale = RandomFloat(0.5f, 0.005f * intensity + 0.65f) * 0.75f;
  // A negative start also lengthens the flake's life, as the pool compares age with the fall time:
  // one starting at -pi lasts about 3.1 s longer than one starting at 0.
  p.age = RandomFloat(-std::numbers::pi_v<float>, 0.0f);
  p.speed = RandomFloat(intensity / 20.0f + 5.0f, intensity / 20.0f + 10.0f);
  return p;
}

void SnowFall::Update(float dt) {
  Fade(dt, kSnowFadeSeconds);
  // Renewing overwrites the whole flake, so nothing of its old speed or phase carries over.
  StepParticlePool(
      flakes, particles, fallTime, emitCarry, dt, [this](WeatherParticle& p) { p = NewFlake(kRespawnRight); },
      [this] { return NewFlake(kNewRight); },
      [](WeatherParticle& p, float step) {
        const float s = p.speed;
        p.speed += 6.0f * step;
        p.x += p.dirX * s * step;
        p.y += p.dirY * s * step;
        p.age += step;
      });
}

void SnowFall::Draw(QuadBatcher& batcher) {
  // Returns before the material is touched, so the batcher needs no restoring on this path.
  if (flakes.IsEmpty() || !flake || fade <= 0.0f) return;
  const Material* before = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  const Color colour = White(AlphaByte(fade));
  for (const WeatherParticle& p : flakes) {
    // The sway is added only when drawing and never enters p.x, so it cannot build up into drift.
    // A flake of scale 0.8 swings 12 pixels to each side, once in about 2.1 s.
    flake->DrawRotated(batcher, p.x + kSway * p.scale * std::sin(3.0f * p.age), p.y, p.scale * flakeWidth,
                       p.scale * flakeHeight, SlantAngle(p.dirX), kCentre, colour);
  }
  batcher.SetMaterial(before);
}

}  // namespace Game
