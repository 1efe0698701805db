/*
 * Fades a level picture in or out and reports once when it has fully appeared. Appear sets the
 * direction and duration, Update moves the fraction, and DrawFaded turns it into alpha. The two
 * kinds differ in their picture table, layer and starting state: a path begins hidden, an entrance
 * cover shown.
 */
#include "game/objects/hidden_object.h"

#include <algorithm>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(HiddenPathEditor, HiddenPath);
KQ_OBJECT_CLASS(HiddenEntranceEditor, HiddenEntrance);

namespace {

struct HiddenPicture {
  int32_t variant;
  const char* picture;
};

constexpr HiddenPicture kPaths[] = {
    {0, "data\\images\\levels\\level_03\\road_to_cave_lvl_3"},
    {10, "data\\images\\levels\\level_07\\level_6_road_0"},
    {11, "data\\images\\levels\\level_07\\level_6_road_1"},
    {12, "data\\images\\levels\\level_07\\level_6_road_2"},
    {13, "data\\images\\levels\\level_07\\level_6_road_3"},
};
constexpr HiddenPicture kCovers[] = {{0, "data\\images\\levels\\level_03\\cave_hidden_entrance"}};

}  // namespace

void HiddenObject::Appear(float seconds) {
  appearedPending = 1;
  showing = 1;
  // Update divides by this duration, so zero and negative times take the minimum instead.
  fadeDuration = seconds > 0.0f ? seconds : kMinimumAppear;
}

void HiddenObject::Update(float dt) {
  const float step = dt / fadeDuration;
  fade = std::clamp(showing ? fade + step : fade - step, 0.0f, 1.0f);
  // The clamp yields exactly 1, so the equality test is sure to be met.
  if (appearedPending && fade == 1.0f) {
    // Cleared before the call, so an Appear made by the callback is not undone.
    appearedPending = 0;
    if (onAppeared.IsBound()) onAppeared.Invoke(Handle<HiddenObject>::FromIndexCounted(selfIndex));
  }
}

void HiddenObject::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

// The fourth power keeps the picture faint for long: a fade of 0.5 gives 0.0625, an alpha of about
// 15.
uint8_t HiddenObject::FadeAlpha() const { return FractionAlpha(fade * fade * fade * fade); }

void HiddenObject::DrawOpaque(QuadBatcher& batcher) {
  if (picture) picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, 255});
}

void HiddenObject::DrawFaded(QuadBatcher& batcher) {
  if (picture) picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FadeAlpha()});
}

HiddenPath::HiddenPath(HiddenPathEditor* kind) {
  picture = Animation::MakeFromCString(VariantRow(kPaths, kind ? kind->variant : -1, "the hidden path").picture);
  layer = kLayer;
  fade = 0.0f;
  showing = 0;
}

HiddenEntrance::HiddenEntrance(HiddenEntranceEditor* kind) {
  picture =
      Animation::MakeFromCString(VariantRow(kCovers, kind ? kind->variant : -1, "the hidden entrance").picture);
  layer = 0;
  fade = 1.0f;
  showing = 1;
}

}  // namespace Game
