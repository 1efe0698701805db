/*
 * Draws a level's darkness, fog or blizzard in two steps: RenderOverlay paints a small render
 * target inside a scoped OverlayPass, and Draw later stretches that target over the view. Draw
 * therefore shows whatever the last RenderOverlay left there. Update only advances the clock and,
 * in a blizzard, the clouds; the painting reads that state without changing it. The blizzard fills
 * its own target but shares the pass, the level's lights and the stretch with the base.
 */
#include "game/effects/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/graphics/gr_device.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr int32_t kLayer = 30;
constexpr float kViewWidth = 1024.0f;
constexpr float kViewHeight = 768.0f;
// 1366 x 0.75 = 1024.5, so the squeezed wide view matches the 1024 width to half a pixel.
constexpr float kWideScale = 0.75f;  // the 1024 view's share of the wide view's 1366 pixels
constexpr QuadRect kWideView{-171.0f, 0.0f, 1366.0f, 768.0f};
constexpr Color kWhite{255, 255, 255, 255};
constexpr const char* kFogPicture = "Data\\Images\\Particles\\fog";

// The puffs' grid: columns 0, 100, ..., 1000, rows 0, 100, ..., 700.
constexpr int32_t kPuffSpacing = 100;
// Both bounds are inclusive: 11 columns by 8 rows.
constexpr int32_t kPuffRight = 1000;
constexpr int32_t kPuffBottom = 700;

}  // namespace

// ---- Construction.

ShadowMap::ShadowMap() {
  puffs.SetGrowStep(16);
  layer = kLayer;
  width = kViewWidth;
  height = kViewHeight;
}

ShadowMap::ShadowMap(float densityPercent, bool fogPuffs) : ShadowMap() {
  mode = fogPuffs ? 1 : 0;
  density = DensityOf(densityPercent);
  overlay = Image::NewRenderTarget(kOverlaySide, kOverlaySide);
  if (mode == 1) MakePuffs();
}

ShadowMap::~ShadowMap() = default;

// Written as `percent > 0` so that NaN fails the test and gives 0; std::min alone would pass it
// on. 40 gives 0.4, 250 gives 1.
float ShadowMap::DensityOf(float percent) { return percent > 0.0f ? std::min(percent / 100.0f, 1.0f) : 0.0f; }

void ShadowMap::MakePuffs() {
  try {
    // On a throw fogImage stays empty, which DrawPuffs tests; the puffs are laid out all the same.
    fogImage = Animation::MakeFromCString(kFogPicture);
  } catch (const GameError& error) {
    kqLogError("weather", "%s: the fog has no puffs", error.what());
  }
  for (int32_t gx = 0; gx <= kPuffRight; gx += kPuffSpacing) {
    for (int32_t gy = 0; gy <= kPuffBottom; gy += kPuffSpacing) {
      FogItem puff;
      puff.x = static_cast<float>(gx) + RandomFloat(-50.0f, 50.0f);
      puff.y = static_cast<float>(gy) + RandomFloat(-50.0f, 50.0f);
      puff.width = RandomFloat(400.0f, 600.0f) / 2.0f;
      puff.height = puff.width;
      puff.driftRadius = RandomFloat(100.0f, 200.0f);
      puff.driftRate = RandomFloat(0.1f, 0.25f);
      puffs.Append(puff);
    }
  }
}

void ShadowMap::SetWeather(Handle<Metadata::Weather> levelWeather) {
  weather = std::move(levelWeather);
  if (!weather || mode != 1) return;
  // Only reports: nothing is removed from the list, so DrawFogControllers repeats the same test
  // each frame, silently.
  for (int32_t i = 0; i < weather->CountFogControlers(); ++i) {
    const Handle<Metadata::FogControler> controller = weather->GetFogControlers(i);
    const Handle<Animation> animation = controller->GetTemplate();
    if (animation && animation->spriteAnimation) continue;
    kqLogError("weather", "fog controller %d: no animation \"%s\"; it is not drawn", i,
               controller->record->Template.Path.CStr());
  }
}

// ---- Step and draw.

void ShadowMap::Update(float dt) { time += dt; }

void ShadowMap::RenderOverlay(QuadBatcher& batcher) {
  if (!overlay) return;
  // The denser the fog, the lower the alpha and the more the white covers: density 0.25 gives 0.75
  // x 255 = 191.25, cut to 191; density 1 gives 0.
  const Color clear = mode == 1 ? Color{255, 255, 255, static_cast<uint8_t>(TruncToInt32((1.0f - density) * 255.0f))}
                                : kDarkness;
  // Must be a named local: its destructor ends the pass after the last draw below.
  const OverlayPass pass(batcher, overlay, clear);
  if (mode == 1) {
    DrawPuffs(batcher);
    DrawFogControllers(batcher);
  } else {
    DrawLights(batcher);
  }
}

void ShadowMap::Draw(QuadBatcher& batcher) { StretchOverlay(batcher, mode == 1 ? kWhite : kDarknessTint); }

void ShadowMap::DrawPuffs(QuadBatcher& batcher) {
  if (!fogImage) return;
  for (const FogItem& puff : puffs) {
    // The clock starts at 1000 s, so puffs of different rates are already spread round their
    // circles in the first frame: rate 0.1 stands at 100 radians, rate 0.25 at 250.
    const float a = puff.driftRate * time;
    // Half the size is taken off so that the puff's centre does the circling. With width 240,
    // radius 150 and a = 0 the corner is at (home x - 120, home y + 30).
    fogImage->DrawRotated(batcher, puff.x - puff.width / 2.0f + puff.driftRadius * std::sin(a),
                          puff.y - puff.height / 2.0f + puff.driftRadius * std::cos(a), puff.width, puff.height,
                          2.0f * a, Point{0.5f, 0.5f}, kPuffColour);
  }
}

void ShadowMap::DrawFogControllers(QuadBatcher& batcher) {
  if (!weather) return;
  for (int32_t i = 0; i < weather->CountFogControlers(); ++i) {
    const Handle<Metadata::FogControler> controller = weather->GetFogControlers(i);
    const Handle<Animation> animation = controller->GetTemplate();
    if (!animation || !animation->spriteAnimation) continue;  // logged when the weather came
    const auto range = static_cast<float>(controller->record->Range);
    animation->DrawRotated(batcher, -range, -range, 2.0f * range, 2.0f * range, 0.0f, Point{0.0f, 0.0f}, kWhite);
  }
}

// ---- What overlays share.

ShadowMap::OverlayPass::OverlayPass(QuadBatcher& batcher, const ResourceRef<Image>& target, Color clear)
    : batcher_(batcher), keptTarget_(batcher.renderTarget), keptTransform_(batcher.transform) {
  // The target is switched before grClear, which clears whichever target is current.
  batcher_.SetRenderTarget(target);
  batcher_.SetTransform(keptTransform_ * Matrix4::Scaling(kWideScale, 1.0f, 1.0f));
  grClear(grGetRenderTarget(), clear.ToArgb());
  batcher_.SetMaterial(&kAdditiveMaterial);
}

ShadowMap::OverlayPass::~OverlayPass() {
  // Queued quads must go out first, while the overlay's target, transform and material still hold;
  // otherwise they would land in the restored target.
  batcher_.Flush();
  batcher_.SetMaterial(nullptr);
  batcher_.SetTransform(keptTransform_);
  batcher_.SetRenderTarget(keptTarget_);
}

void ShadowMap::DrawLights(QuadBatcher& batcher) {
  GameScreen* level = gGame ? gGame->levelScreen.Get() : nullptr;
  if (!level) return;
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    const Handle<GameObject> object = level->objects[i];
    if (!object || !object->hasBeenUpdated) continue;
    // A light that put the default material back leaves the next one additive all the same.
    batcher.SetMaterial(&kAdditiveMaterial);
    object->DrawLight(batcher);
  }
}

void ShadowMap::StretchOverlay(QuadBatcher& batcher, Color colour) {
  if (!overlay) return;
  const Material* before = batcher.material;
  batcher.SetMaterial(&kShadowMapMaterial);
  // One target pixel covers about 21 x 12 view pixels.
  batcher.DrawFullImage(overlay, kWideView, colour);
  batcher.SetMaterial(before);
}

// ---- The blizzard.

namespace {
constexpr float kPuffTurn = 120.0f * std::numbers::pi_v<float> / 180.0f;  // the puffs' heading
constexpr float kPuffAcceleration = 6.0f;  // pixels per second, each second
constexpr float kSway = 15.0f;             // the sideways sway, pixels times the puff's scale
}  // namespace

Blizzard::Blizzard() {
  clouds.SetGrowStep(16);
  cloudPicture = Animation::MakeFromCString(kCloudPicture);
  const SpriteAnimation* sprite = cloudPicture->spriteAnimation.Get();
  cloudWidth = sprite ? sprite->realWidth : 0.0f;
  cloudHeight = sprite ? sprite->realHeight : 0.0f;
  // MovePuffs divides by this, so it must not be 0.
  puffLife = kPuffLife;
  maxPuffs = kMaxPuffs;
  overlay = Image::NewRenderTarget(kOverlaySide, kOverlaySide);
  emissionRemainder = 0.0f;
}

Blizzard::~Blizzard() = default;

BlizzardPuff Blizzard::NewPuff() const {
  BlizzardPuff puff;
  puff.x = static_cast<float>(RandomInt(0, 2219) - 1195);
  // Puffs starting far enough left enter at a random height; the others start on one line above
  // the view. With a cloud 100 wide the border is x = -271.
  puff.y = puff.x <= -171.0f - cloudWidth ? static_cast<float>(RandomInt(TruncToInt32(-3.0f * cloudHeight), 768))
                                          : -3.0f * cloudHeight;
  puff.directionX = std::sin(kPuffTurn);
  puff.directionY = -std::cos(kPuffTurn);
  puff.scale = RandomFloat(3.0f, 6.0f);
  // A negative age lengthens the life, to between 2 and about 5.1 s, and staggers both the
  // renewals and the sway.
  puff.age = RandomFloat(-std::numbers::pi_v<float>, 0.0f);
  puff.speed = RandomFloat(300.0f, 750.0f);
  return puff;
}

void Blizzard::MovePuffs(float dt) {
  // At 1/60 s a step adds 100 / 60 / 2 = 0.83: the first step emits none and carries 0.83, the
  // second reaches 1.67, emits one and carries 0.67.
  const float budget = static_cast<float>(maxPuffs) * dt / puffLife + emissionRemainder;
  int32_t n = TruncToInt32(budget);
  emissionRemainder = budget - static_cast<float>(n);
  for (BlizzardPuff& puff : clouds) {
    // With the budget spent, an expired puff keeps moving and is drawn until a later step can
    // renew it.
    if ((puff.age > puffLife || puff.y > kViewHeight) && n >= 1) {
      puff = NewPuff();
      --n;
    }
    const float v = puff.speed;
    puff.speed += kPuffAcceleration * dt;
    puff.x += puff.directionX * v * dt;
    puff.y += puff.directionY * v * dt;
    puff.age += dt;
  }
  // What renewal left over is added as a whole or dropped, not carried on: 95 puffs take 4 more,
  // but not 5.
  if (clouds.Count() + n < maxPuffs && n > 0) {
    for (int32_t i = 0; i < n; ++i) clouds.Append(NewPuff());
  }
}

void Blizzard::Update(float dt) {
  ShadowMap::Update(dt);
  MovePuffs(dt);
}

void Blizzard::RenderOverlay(QuadBatcher& batcher) {
  if (!overlay) return;
  const OverlayPass pass(batcher, overlay, kClear);
  if (cloudPicture) {
    // asin folds the 120 degree heading back to 60, so the picture is turned by -60 degrees.
    const float angle = -std::asin(std::sin(kPuffTurn));
    for (const BlizzardPuff& puff : clouds) {
      // The sway is added only when drawing, so it never shifts the puff's path: scale 4 swings 60
      // pixels either way, about every 2.1 s.
      cloudPicture->DrawRotated(batcher, puff.x + std::sin(3.0f * puff.age) * kSway * puff.scale, puff.y,
                                puff.scale * cloudWidth, puff.scale * cloudHeight, angle, Point{0.5f, 0.5f},
                                kCloudColour);
    }
  }
  DrawLights(batcher);
}

void Blizzard::Draw(QuadBatcher& batcher) { StretchOverlay(batcher, kWhite); }

}  // namespace Game
