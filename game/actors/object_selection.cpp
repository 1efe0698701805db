/*
 * Turns a target's hover flags and a MarkerState into four ring pictures that cross-fade under one
 * common fade. The constructor fetches the shared pictures, Update moves the weights and the fade,
 * and Draw combines them over the rectangle from DrawRect, so a new state becomes visible only
 * through later updates. The target link is asked afresh in each method that needs it, because the
 * object may have gone since the last call.
 */
#include "game/actors/object_selection.h"

#include <algorithm>
#include <cmath>

#include "presentation/sprite_animation.h"

namespace Game {

namespace {

// Moves a 0..1 value by `step` toward 1 or 0.
float Approach(float value, bool up, float step) { return std::clamp(up ? value + step : value - step, 0.0f, 1.0f); }

// Both factors lie in 0..1, so the product fits a byte. The fraction is dropped: 0.5 x 0.5 x 255 =
// 63.75 gives 63.
uint8_t AlphaOf(float weight, float fade) { return static_cast<uint8_t>(weight * fade * 255.0f); }

}  // namespace

ObjectSelection::ObjectSelection() {
  objectTemplate = &ownTemplate;
  // Never stepped, only drawn: one set of players serves every ring.
  rings = SharedPictures::Get({"data\\images\\objects\\select\\blue", "data\\images\\objects\\select\\red",
                               "data\\images\\objects\\select\\yellow", "data\\images\\objects\\select\\green",
                               "data\\images\\objects\\select\\big_blue", "data\\images\\objects\\select\\big_red",
                               "data\\images\\objects\\select\\big_yellow", "data\\images\\objects\\select\\big_green"});
  // The indices follow the order of the paths passed to Get, so the two lists must be changed
  // together or colours swap.
  const Array<Handle<Animation>>& p = rings->pictures;
  blue = p[0];
  red = p[1];
  yellow = p[2];
  green = p[3];
  bigBlue = p[4];
  bigRed = p[5];
  bigYellow = p[6];
  bigGreen = p[7];
}

bool ObjectSelection::MayShow() const {
  const Handle<GameObject> object = target.Get();
  return object && object->isHovered && object->highlightsOnHover && showOnHover && !suppressed;
}

void ObjectSelection::Update(float dt) {
  clock += dt;
  const float step = kRate * dt;
  // One state matches at a time, so one weight rises while the others fall. They move even while
  // the ring is hidden, so a state held for 0.2 s shows in its own colour alone when the fade
  // begins.
  redWeight = Approach(redWeight, state == MarkerState::Unavailable, step);
  blueWeight = Approach(blueWeight, state == MarkerState::NoWorkers, step);
  greenWeight = Approach(greenWeight, state == MarkerState::Available, step);
  yellowWeight = Approach(yellowWeight, state == MarkerState::Blocked, step);
  fade = Approach(fade, MayShow(), step);
}

QuadRect ObjectSelection::DrawRect() const {
  const Handle<GameObject> object = target.Get();
  if (!object) return {};
  const ObjectEditor* t = object->objectTemplate;
  const float size = t ? t->SelectionSize : 1.0f;
  const float shiftX = (t ? static_cast<float>(t->SelectionX) : 0.0f) + offsetX;
  const float shiftY = (t ? static_cast<float>(t->SelectionY) : 0.0f) + offsetY;
  const SpriteAnimation* box = (big ? bigRed : red)->spriteAnimation.Get();
  const float boxX = box ? box->boxLeft : 0.0f, boxY = box ? box->boxTop : 0.0f;
  const float boxW = box ? box->boxWidth : 0.0f, boxH = box ? box->boxHeight : 0.0f;
  // Half the scaled box is taken off the object's centre. With x 100, width 80, boxX 0, boxW 60,
  // size 2 and no shift, left is 140 - 60 = 80 and the ring spans 80 to 200.
  const float left = object->x + object->width / 2.0f - (boxW / 2.0f + boxX) * size + shiftX;
  const float top = object->y + object->height / 2.0f - (boxH / 2.0f + boxY) * size + shiftY;
  const float a = std::sin(kRate * clock) * size * (big ? 5.0f : 2.5f);
  // Each side moves by half of what the size gains, so the centre stays put while the ring
  // breathes. For a = 2 the width grows by 4 and the height by 2; a negative a shrinks both.
  return {left - a, top - a / 2.0f, boxW * size + 2.0f * a, boxH * size + a};
}

void ObjectSelection::Draw(QuadBatcher& batcher) {
  if (fade == 0.0f || !target.Get()) return;
  const QuadRect r = DrawRect();
  const struct {
    Animation* ring;
    float weight;
  } rings[] = {
      {(big ? bigRed : red).Get(), redWeight},
      {(big ? bigGreen : green).Get(), greenWeight},
      {(big ? bigBlue : blue).Get(), blueWeight},
      {(big ? bigYellow : yellow).Get(), yellowWeight},
  };
  for (const auto& [ring, weight] : rings) {
    ring->DrawRotated(batcher, r.x, r.y, r.width, r.height, 0.0f, Point{0.0f, 0.0f},
                      Color{255, 255, 255, AlphaOf(weight, fade)});
  }
}

}  // namespace Game
