/*
 * Makes a standing scenery figure out of the template's variant index, refusing an index with no
 * picture before anything is loaded, then switches off input and shifts the animation clock.
 */
#include "game/characters/decoration_npc.h"

#include "game/app/object_factory.h"
#include "game/templates/editor_classes.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(DecorationNPCEditor, DecorationNPC);

const char* DecorationNPC::PictureOf(int32_t variantIndex) {
  switch (variantIndex) {
    case 0: return "data\\images\\NPCs\\other\\man_w_axe";
    case 10: return "data\\images\\NPCs\\other\\druid_gardener_nw";
    case 11: return "data\\images\\NPCs\\other\\druid_gardener_sw";
    default: return nullptr;
  }
}

DecorationNPC::DecorationNPC(DecorationNPCEditor* objectTemplate) {
  // A null template becomes -1, which no case matches, so it ends in the same refusal as an
  // unknown index.
  const int32_t index = objectTemplate ? objectTemplate->variant : -1;
  const char* name = PictureOf(index);
  if (!name) ThrowGameError("a figure of variant %d has no picture (0, 10 or 11)", index);
  picture = Animation::MakeFromCString(name);
  acceptsInput = highlightsOnHover = 0;
  interactive = 0;
  const SpriteAnimation* sprite = picture->spriteAnimation.Get();
  // One full cycle in seconds: 8 frames of 0.1 s let the clock start anywhere from 0 to 0.8 s.
  const float cycle = sprite ? static_cast<float>(sprite->FrameCount()) * picture->frameTime : 0.0f;
  picture->Update(RandomFloat(0.0f, cycle));
}

}  // namespace Game
