/*
 * Shows a tinted rune that lights up for a while on request and then fades. Flash only sets
 * `shown` and the timer; Update moves the visibility and the pulse phase from them, and Alpha
 * combines both into the strength that Draw adds onto the ground.
 */
#include "game/objects/magic_sign.h"

#include <algorithm>
#include <cmath>

#include "game/app/animation_object.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"

namespace Game {

KQ_OBJECT_CLASS(MagicSignEditor, MagicSign);

namespace {

struct SignKind {
  int32_t variant;
  const char* picture;
  Color colour;
};
constexpr SignKind kKinds[] = {
    {MagicSign::kDruidSign, "data\\images\\objects\\questitems\\powercrystal\\druid_sign", Color{0, 255, 0, 127}},
    {MagicSign::kLokiSign, "data\\images\\objects\\questitems\\powercrystal\\loki_sign", Color{255, 0, 0, 255}},
};

}  // namespace

MagicSign::MagicSign(MagicSignEditor* signTemplate) {
  if (signTemplate) objectTemplate = signTemplate;
  const SignKind& kind = VariantRow(kKinds, signTemplate ? signTemplate->variant : 0, "MagicSign");
  picture = Animation::MakeFromCString(kind.picture);
  colour = kind.colour;
  layer = kLayer;
  acceptsInput = 0;
}

int32_t MagicSign::Kind() const { return objectTemplate ? objectTemplate->variant : kDruidSign; }

void MagicSign::Flash() {
  shown = 1;
  showTimer = kFlashSeconds;
}

void MagicSign::Update(float dt) {
  GameObject::Update(dt);
  visibility = std::clamp(shown ? visibility + dt : visibility - dt, 0.0f, 1.0f);
  if (!shown) return;
  if (showTimer > 0.0f) {
    showTimer -= dt;
    pulsePhase += dt;
  } else {
    // visibility is left as it is, so the sign fades from here; setting the phase back to 0 makes
    // no visible jump because sin is about 0 at pi too.
    shown = 0;
    pulsePhase = 0.0f;
  }
}

void MagicSign::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

uint8_t MagicSign::Alpha() const {
  // With sin at 0 and a visibility of 1 the pulse is 127, half of 255 cut to a whole number; the
  // druid sign's tint of 127 then gives 127 x 127 / 255 = 63.
  const auto pulse = static_cast<uint8_t>(static_cast<int32_t>((std::sin(pulsePhase) + 1.0f) * 0.5f * visibility * 255.0f));
  return static_cast<uint8_t>(pulse * colour.a / 255);
}

void MagicSign::Draw(QuadBatcher& batcher) {
  if (!picture) return;
  const Material* before = batcher.material;
  batcher.SetMaterial(&kAdditiveMaterial);
  picture->Draw(batcher, PlacementPoint(*this), Color{colour.r, colour.g, colour.b, Alpha()});
  batcher.SetMaterial(before);
}

}  // namespace Game
