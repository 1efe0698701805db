/*
 * Draws a picture chosen once, at construction, and shifts it up and down by a sine of its own
 * running clock. Nothing but the drawing position moves: the rectangle stays as ApplyPlacement set
 * it.
 */
#include "game/level/lily.h"

#include <cmath>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/templates/game_object_editor.h"
#include "runtime/color.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(LilyEditor, Lily);

namespace {

constexpr float kStartPhase = 10.0f;  // seconds: the clock starts anywhere below
constexpr float kBob = 0.5f;          // pixels each way
constexpr float kBobRate = 2.0f;      // radians per second

const char* PictureOf(int32_t variant) {
  switch (variant) {
    case 0: return "data\\images\\objects\\water_lily\\leaf";
    case 1: return "data\\images\\objects\\water_lily\\flower";
    default: return nullptr;
  }
}

}  // namespace

Lily::Lily(LilyEditor* lilyTemplate) {
  objectTemplate = lilyTemplate;
  // Without a template the variant counts as -1, which PictureOf answers with null, so picture
  // stays empty and Draw returns early.
  if (const char* name = PictureOf(lilyTemplate ? lilyTemplate->variant : -1)) picture = Animation::MakeFromCString(name);
  layer = kLayer;
  bobClock = RandomFloat(0.0f, kStartPhase);
}

void Lily::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

void Lily::Draw(QuadBatcher& batcher) {
  if (!picture || !picture->spriteAnimation) return;
  picture->ComputeFrame();
  const Point at = placement ? Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)} : Point{x, y};
  // At a clock of 0.785 s the sine's argument is 1.57, so the picture sits half a pixel lower.
  picture->Draw(batcher, {at.x, at.y + kBob * std::sin(kBobRate * bobClock)}, Color{255, 255, 255, 255});
}

}  // namespace Game
