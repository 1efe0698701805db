/*
 * Flies a star along a spline into its slot and lights the slot when it lands. Init builds the
 * path from the mark, a fixed spline and the slot, and sets the starting speed and size; Update
 * then speeds up, turns and enlarges the star. Finish invokes the arrival callback, which, bound
 * to OnStarArrived, sets the slot's `arrived` flag. From then on the slot's own Update fades its
 * star in.
 */
#include "game/level/level_completed_star.h"

#include <algorithm>
#include <numbers>

#include "engine/sound/sound_lib.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr const char* kStarImage = "data\\images\\gui\\dialog_window\\star";
constexpr const char* kSlotImage = "data\\images\\gui\\dialog_window\\star_slot";
constexpr const char* kMarkImage = "data\\images\\gui\\menu_achieve\\time_star1";
constexpr const char* kSparks = "data\\particles\\fire_gate.pyro";
constexpr const char* kBurst = "data\\particles\\bigstar_end.pyro";
constexpr int32_t kStarPath = 3;      // "data\splines\star_path.xml"
constexpr int32_t kEasyStarPath = 4;  // "data\splines\star_path_easy.xml"
constexpr int32_t kSparksLayer = 710;
constexpr int32_t kStarLayer = 711;
constexpr float kTurnRate = std::numbers::pi_v<float> * 16.0f;  // eight turns a second
constexpr float kSlotLightRate = 20.0f;
constexpr Point kPivot{0.514f, 0.544f};
constexpr Color kWhite{255, 255, 255, 255};

// Returns 0 without a sprite, which Init takes as the sign to start at full scale.
float BoxWidth(const Animation& animation) {
  const SpriteAnimation* sprite = animation.spriteAnimation.Get();
  return sprite ? sprite->boxWidth : 0.0f;
}

int32_t Trunc(float v) { return TruncToInt32(v); }

}  // namespace

// ---- LevelCompletedStar.

Handle<LevelCompletedStar> LevelCompletedStar::Create(Handle<GameObject> mark, Handle<LevelCompletedStarSlot> slot) {
  const Handle<LevelCompletedStar> star = ::Create<LevelCompletedStar>();
  star->Init(std::move(mark), std::move(slot));
  return star;
}

void LevelCompletedStar::Init(Handle<GameObject> mark, Handle<LevelCompletedStarSlot> slot) {
  const Handle<Spline> route = FixedSpline(kStarPath);
  // Without a mark the star follows the easy path, yet the normal route is still handed to Launch,
  // so it must exist and have a point in that case too.
  const Handle<Spline> pathTemplate = mark ? route : FixedSpline(kEasyStarPath);
  if (!route || !pathTemplate) {
    ThrowGameError("level-completed star: the game has no fixed spline %d", route ? kEasyStarPath : kStarPath);
  }
  if (!mark && route->PointCount() == 0) ThrowGameError("level-completed star: an empty star path and no mark");
  staysWhenDone = true;
  image = Animation::MakeFromCString(kStarImage);
  const Handle<ParticlesObject> sparks = ParticlesObject::CreateWithFlag(String(kSparks), true);
  const ResourceRef<SoundEffect> flySound = GetSound("star_fly");
  const SpriteAnimation* sprite = image->spriteAnimation.Get();
  width = sprite ? sprite->boxWidth : 0.0f;
  height = sprite ? sprite->boxHeight : 0.0f;
  // The star's own path, speed and layers are set after Launch so that they have the last word.
  Launch(mark, slot, sparks, route, flySound);

  // The flight: from the mark (or the easy path's own start) through the template's points into
  // the slot.
  Array<IntPoint> through;
  // The slot's and the mark's positions are truncated to whole pixels: a mark at (812.7, 40.2)
  // gives the first point (812, 40).
  if (mark) through.Append(IntPoint{Trunc(mark->x), Trunc(mark->y)});
  for (const IntPoint& p : pathTemplate->Points()) through.Append(p);
  if (slot) through.Append(IntPoint{Trunc(slot->x), Trunc(slot->y)});
  path = FlightThrough(pathTemplate, through);
  travelled = 0.0f;
  speed = kStartSpeed;
  acceleration = kAcceleration;

  // Kept because Update reads this sound's duration to pace the growth.
  sound = flySound;
  if (sound) sound->Play(false);
  const float big = BoxWidth(*image);
  // Starts the star at the mark's width: a mark 30 wide and a star 120 wide give 0.25.
  scale = big > 0.0f ? BoxWidth(*Animation::MakeFromCString(kMarkImage)) / big : 1.0f;
  particles->layer = kSparksLayer;
  layer = kStarLayer;
  angle = 0.0f;
  visible = true;
  GetSound("star_start")->Play(false);
}

void LevelCompletedStar::Update(float dt) {
  SplineEffect::Update(dt);
  // Raised after the base's step, so the gain counts from the next one: with steps of 0.02 s the
  // speed goes from 500 to 505.
  speed += acceleration * dt;
  angle += dt * kTurnRate;
  // The star is full-size one second before its sound ends; within a second when the sound is
  // that short or has no voice.
  const double d = sound && sound->sound ? sndGetDuration(sound->sound) : 0.0;
  // A sound of 3 s gives 2, so the scale gains 0.5 per second until the clamp holds it at 1.
  const float growth = d > 1.0 ? static_cast<float>(d - 1.0) : 1.0f;
  scale = std::clamp(scale + dt / growth, 0.0f, 1.0f);
}

void LevelCompletedStar::Draw(QuadBatcher& batcher) {
  if (!visible) return;
  const float w = width * scale;
  const float h = height * scale;
  image->DrawRotated(batcher, x - (width - w) / 2.0f, y - (height - h) / 2.0f, w, h, angle, kPivot, kWhite);
}

void LevelCompletedStar::Finish() {
  SplineEffect::Finish();
  // The slot is lit before the star is hidden, both within this call, so no frame is drawn between
  // them.
  if (arrival.IsBound()) arrival.Invoke(HandleView{selfIndex});
  visible = false;
  GetSound("star_end")->Play(false);
}

// ---- LevelCompletedStarSlot.

LevelCompletedStarSlot::LevelCompletedStarSlot() {
  starImage = Animation::MakeFromCString(kStarImage);
  slotImage = Animation::MakeFromCString(kSlotImage);
  burst = ParticlesObject::CreateWithFlag(String(kBurst), true);
  burst->layer = kBurstLayer;
  starAlpha = 0.0f;
  arrived = false;
  if (const SpriteAnimation* sprite = slotImage->spriteAnimation.Get()) {
    x = sprite->boxLeft;
    y = sprite->boxTop;
    width = sprite->boxWidth;
    height = sprite->boxHeight;
  }
}

void LevelCompletedStarSlot::LightUp() {
  // Keeps a second arrival from restarting the burst.
  if (arrived) return;
  arrived = true;
  burst->Stop();
  burst->Start(0.0f);
}

void LevelCompletedStarSlot::OnStarArrived(Handle<LevelCompletedStar>) { LightUp(); }

void LevelCompletedStarSlot::Update(float dt) {
  // A lit slot gains 0.32 per step of 0.016 s and is full at the fourth; an unlit one is held at
  // 0.
  starAlpha = std::clamp(starAlpha + (arrived ? kSlotLightRate : -kSlotLightRate) * dt, 0.0f, 1.0f);
  // Set on each update because the dialog moves the slot.
  burst->anchorX = x + width / 2.0f;
  burst->anchorY = y + height / 2.0f;
}

void LevelCompletedStarSlot::Draw(QuadBatcher& batcher) {
  slotImage->Draw(batcher, {x, y}, kWhite);
  // The clamp gives exactly 0 for an unlit slot, so the exact comparison is enough. At 0.32 the
  // star is drawn with alpha 81.
  if (starAlpha != 0.0f) {
    starImage->Draw(batcher, {x, y}, Color{255, 255, 255, static_cast<uint8_t>(TruncToInt32(starAlpha * 255.0f))});
  }
}

}  // namespace Game
