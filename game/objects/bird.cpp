/*
 * Flies a decorative bird once across the view, level or diving, and has it removed past an edge.
 * The constructor makes the random choices of speed, path and starting pose; Update then moves the
 * bird in a straight line and alternates wing beats with glides. The bob is kept apart from the
 * position and added only in Draw.
 */
#include "game/objects/bird.h"

#include <algorithm>
#include <cmath>

#include "game/level/level.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr float kWidth = Bird::kRight - Bird::kLeft;  // 1366
constexpr float kDive = 768.0f;                       // across for the whole way down
// A diver gets its speed on both axes, which makes the path about 1.41 times as fast; dividing
// first evens that out. A speed of 98 becomes 70 each way, about 99 along the path.
constexpr float kDiveSlowdown = 1.4f;
constexpr float kBeatSpeed = 50.0f;  // pixels per second at which a picture runs at its own pace
constexpr float kMaxAdvance = 3.0f;  // seconds into its cycle a picture may start
// The phase is multiplied by kBobRate, so this range spans 15.7 radians, about two and a half
// swings.
constexpr float kMaxPhase = 3.14f;
constexpr float kBobRate = 5.0f;  // radians per second
constexpr float kBobGrowth = 9.0f;
constexpr int32_t kFewestBeats = 3, kMostBeats = 4;

struct Look {
  const char* picture;
  bool dives;
  float glide;  // seconds
  float bob;    // pixels
};
// Indexed directly by kind, so the order of the rows is the numbering of the kinds.
constexpr Look kLooks[Bird::kKinds] = {
    {"data\\images\\objects\\decorations\\birds\\BrownOwl", false, 0.5f, 5.0f},
    {"data\\images\\objects\\decorations\\birds\\Eagle", false, 1.5f, 3.0f},
    {"data\\images\\objects\\decorations\\birds\\OwlSE", true, 0.5f, 3.0f},
    {"data\\images\\objects\\decorations\\birds\\WhiteOwlSE", true, 0.5f, 3.0f},
    {"data\\images\\objects\\decorations\\birds\\Bat", false, 0.0f, 5.0f},
    {"data\\images\\objects\\decorations\\birds\\BatSE", true, 0.0f, 3.0f},
};

}  // namespace

const char* Bird::PictureOf(int32_t kind) { return kind >= 0 && kind < kKinds ? kLooks[kind].picture : nullptr; }

Bird::Bird(int32_t kind) {
  if (kind < 0 || kind >= kKinds) ThrowGameError("a bird of kind %d: there is no such kind", kind);
  const Look& look = kLooks[kind];
  // 1. The kind.
  float speed = RandomFloat(80.0f, 100.0f);
  picture = Animation::MakeFromCString(look.picture);
  if (kind == kEagle) speed = RandomFloat(130.0f, 150.0f);
  if (kind == kBat || kind == kBatSE) speed = RandomFloat(110.0f, 130.0f);
  if (look.dives) speed /= kDiveSlowdown;
  glideTime = look.glide;
  bobAmplitude = look.bob;

  // 2. The path.
  float startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;
  if (!look.dives) {
    const bool fromRight = RandomInt(0, 1) == 0;
    startX = fromRight ? kRight : kLeft;
    endX = fromRight ? kLeft : kRight;
    startY = endY = RandomFloat(0.0f, kBottom);
  } else {
    startX = RandomFloat(0.0f, 1.0f) * kWidth + kLeft;
    endY = kBottom;
    // Only the side matters: the velocity takes its sign from endX, and the bird does not stop
    // there.
    endX = RandomInt(0, 1) == 0 ? startX + kDive : startX - kDive;
  }
  // 3.-5. The picture and the bob.
  if (endX < startX) picture->flipX = 1;
  // Faster birds beat faster: at speed 100 the frame time is halved.
  picture->frameTime = picture->frameTime * kBeatSpeed / speed;
  picture->Update(RandomFloat(0.0f, kMaxAdvance));
  glideTimer = 0.0f;
  maxBobAmplitude = bobAmplitude;
  beatCount = 0;
  bobPhase = RandomFloat(0.0f, kMaxPhase);
  // 6.-8. Where it is, how it flies, where it is drawn.
  x = startX;
  y = startY;
  if (const SpriteAnimation* sprite = picture->spriteAnimation.Get()) {
    width = sprite->boxWidth;
    height = sprite->boxHeight;
  }
  velocityX = endX > startX ? speed : endX < startX ? -speed : 0.0f;
  velocityY = startY != endY ? speed : 0.0f;
  layer = kLayer;
}

Handle<Bird> Bird::Create(int32_t kind) {
  Handle<Bird> bird = ::Create<Bird>(kind);
  // With no level being played the bird is returned without joining one.
  if (Level* level = Level::Played()) level->AddObject(bird);
  return bird;
}

void Bird::Update(float dt) {
  // Read once at the top, so a glide that begins in this step starts counting down in the next.
  const bool beating = glideTimer <= 0.0f;
  // Grows with the root of the step: 0.01 s gives 0.3 pixels, 0.04 s gives 0.6.
  const float d = std::sqrt(kBobGrowth * dt);
  bobAmplitude = std::clamp(bobAmplitude + (beating ? d : -d), 0.0f, maxBobAmplitude);
  bobPhase += dt;
  x += velocityX * dt;
  y += velocityY * dt;
  if (beating) {
    picture->Update(dt);
    if (picture->currentFrame == 1 && picture->previousFrame == 0) {
      // Counts of 0 to 2 always go up; at 3 a draw of 4 counts once more and a draw of 3 starts
      // the glide; at 4 either draw does.
      if (beatCount < RandomInt(kFewestBeats, kMostBeats)) {
        ++beatCount;
      } else {
        // The bats' glide time is 0, so they go on beating.
        glideTimer = glideTime;
      }
    }
  } else {
    glideTimer -= dt;
  }
  // A level bird starts exactly on an edge and moves inwards, which these strict tests allow. The
  // top needs no test, as no bird climbs.
  if (x < kLeft || x > kRight || y > kBottom) removeRequested = 1;
}

void Bird::Draw(QuadBatcher& batcher) {
  picture->Draw(batcher, {x, y + std::sin(kBobRate * bobPhase) * bobAmplitude}, Color{255, 255, 255, 255});
}

}  // namespace Game
