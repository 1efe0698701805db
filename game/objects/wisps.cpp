/*
 * Moves a cluster of lights whose paths come from a formula rather than from stored positions. The
 * group's step fades it and hands its place, mask and opacity to the lights, which are screen
 * objects with steps and drawing of their own. PositionAt works out the spot for a given phase, so
 * Wisp::Update uses it for the light itself and Wisp::Draw again for the trail.
 */
#include "game/objects/wisps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/curves.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(WispsEditor, Wisps);

// ---- The group.

void Wisps::Init() {
  ownTemplate.HotSpotX = ownTemplate.HotSpotY = 0.5f;
  objectTemplate = &ownTemplate;
  x = y = 0.0f;
  width = height = kSide;
  for (int32_t i = 0; i < kLights; ++i) lights.Append(Wisp::Create(*this));
}

void Wisps::AttachToScreen(Handle<GameScreen> screen) {
  GameObject::AttachToScreen(screen);
  for (const Handle<Wisp>& light : lights) AttachCompanion(screen.Get(), light);
}

void Wisps::DetachFromScreen(Handle<GameScreen> screen) {
  // The lights go first: the call below gives `screen` away, and the handle cannot be counted on
  // afterwards.
  for (const Handle<Wisp>& light : lights) DetachCompanion(screen.Get(), light);
  GameObject::DetachFromScreen(std::move(screen));
}

void Wisps::ReleaseReferences() {
  GameObject::ReleaseReferences();
  mask = nullptr;
}

void Wisps::ApplyPlacement() {
  if (!placement) return;
  x = static_cast<float>(placement->X);
  y = static_cast<float>(placement->Y);
  shown = 1;  // no totem calls a placed group's turn: it glows from the start
}

void Wisps::Update(float dt) {
  opacity = std::clamp(shown ? opacity + dt / kFadeIn : opacity - dt, 0.0f, 1.0f);
  for (const Handle<Wisp>& light : lights) light->SyncWithGroup(*this);
}

// ---- One light.

Wisp::Wisp(const Wisps& group) {
  picture = Animation::MakeFromCString(kPicture);
  // fmod keeps the sign of its dividend, so a start of at least 1000 keeps the cycle share in
  // PositionAt from turning negative until a backward light has used it up, 400 s at the earliest.
  phase = 1000.0f + RandomFloat(0.0f, 1000.0f);
  speed = RandomFloat(1.5f, 2.5f);
  if (RandomInt(0, 10) > 5) speed = -speed;  // 5 chances in 11
  visible = 0;
  fade = 0.0f;
  SyncWithGroup(group);
  layer = kLayer;
}

void Wisp::SyncWithGroup(const Wisps& group) {
  groupX = group.x;
  groupY = group.y;
  const Point hot = group.GetHotSpotOffset();
  hotSpotX = hot.x;
  hotSpotY = hot.y;
  opacity = group.opacity;
  mask = group.mask;
  firstX = group.firstX;
  secondX = group.secondX;
}

Wisp::Spot Wisp::PositionAt(float offset) const {
  const float b = phase + offset;
  // At phase 1010 the share is 10 / 20 = 0.5: the radius is 20, the centre lies 10 above the hot
  // spot, and with `firstX` 40 and `secondX` -20 the drift is 10.
  const float g = std::fmod(b, kCycle) / kCycle;
  const float r = 30.0f - 20.0f * g;
  const float drift = std::trunc(static_cast<float>(firstX - secondX) * g + static_cast<float>(secondX));
  Spot spot;
  spot.at.x = std::sin(b) * r + hotSpotX + drift;
  const float h = -0.5f * std::cos(b) * r;
  spot.at.y = std::trunc(30.0f - 80.0f * g) + hotSpotY + h;
  // Tested before the group's position is added, since the mask is hit in the group's own
  // coordinates.
  if (h < 0.0f && mask) {
    SpriteAnimation* sprite = mask->spriteAnimation.Get();
    if (sprite && !sprite->frames.IsEmpty() && sprite->HitTest(0, spot.at.x, spot.at.y) == 1) spot.visible = false;
  }
  spot.at.x += groupX;
  spot.at.y += groupY;
  return spot;
}

void Wisp::Update(float dt) {
  phase += speed * dt;
  const Spot spot = PositionAt(0.0f);
  x = spot.at.x;
  y = spot.at.y;
  visible = spot.visible ? 1 : 0;
  fade = std::clamp(visible ? fade + 10.0f * dt : fade - 10.0f * dt, 0.0f, 1.0f);
}

void Wisp::Draw(QuadBatcher& batcher) {
  if (phase < 0.0f || !(opacity > 0.0f) || !picture) return;
  const float m = std::fmod(phase, kCycle);
  float e = 1.0f;
  if (m < 1.0f) e = EaseSineInOut(m);
  if (m > kCycle - 1.0f) e = EaseSineInOut(kCycle - m);
  const Material* kept = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  picture->Draw(batcher, {x - 10.0f, y - 10.0f}, Color{255, 255, 255, FractionAlpha(fade * opacity * e)});
  // Trail offsets point to where the light has been: n = -3 means -0.3 for a forward light and
  // +0.3 for a backward one.
  const float side = speed < 0.0f ? -1.0f : 1.0f;
  for (int32_t n = 0; n > -kTrail; --n) {
    const Spot spot = PositionAt(0.1f * static_cast<float>(n) * side);
    if (!spot.visible) continue;
    // Falls from sqrt(0.9), about 0.95, at n = 0 to 0 at n = -9, so the root's argument stays at 0
    // or above through the whole loop.
    const float share = std::sqrt(static_cast<float>(n + kTrail - 1) / 10.0f);
    picture->Draw(batcher, {spot.at.x - 10.0f, spot.at.y - 10.0f},
                  Color{255, 255, 255, FractionAlpha(share * e * opacity * 0.2f)});
  }
  batcher.SetMaterial(kept);
}

}  // namespace Game
