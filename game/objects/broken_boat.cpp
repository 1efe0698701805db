/*
 * Draws a wreck and its cargo bobbing on sine waves that all read one clock, which Update
 * advances. The constructor loads the pictures that ApplyPlacement and Draw rely on.
 */
#include "game/objects/broken_boat.h"

#include <cmath>
#include <numbers>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "runtime/color.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(BrokenBoatEditor, BrokenBoat);

namespace {

constexpr float kRate = 2.0f;         // radians per second
constexpr float kCargoBob = 1.5f;     // pixels each way
constexpr float kBoatBob = 0.25f;     // pixels each way
constexpr float kCargoStep = std::numbers::pi_v<float> / 3.0f;
constexpr float kBoatLead = std::numbers::pi_v<float> / 2.0f;
constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

BrokenBoat::BrokenBoat() {
  boat = Animation::MakeFromCString(kBoat);
  for (int32_t i = 0; i < kCargoCount; ++i) cargo.Append(Animation::Make(String(kCargo) + String::FromInt(i)));
  clock = 0.0f;
}

void BrokenBoat::ApplyPlacement() { PlaceOverPicture(*this, boat.Get()); }

void BrokenBoat::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  for (int32_t i = 0; i < cargo.Count(); ++i) {
    // At clock 0 piece 0 has no offset, piece 1 about 1.3 pixels and the boat its full 0.25.
    cargo[i]->Draw(batcher, {at.x, at.y + kCargoBob * std::sin(kRate * clock + static_cast<float>(i) * kCargoStep)}, kWhite);
    // The boat is drawn once, right after piece 1. With fewer than kUnderBoat pieces it would not
    // be drawn at all.
    if (i + 1 == kUnderBoat) boat->Draw(batcher, {at.x, at.y + kBoatBob * std::sin(kRate * clock + kBoatLead)}, kWhite);
  }
}

}  // namespace Game
