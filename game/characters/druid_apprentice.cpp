/*
 * Plays one of two animations, picking the next whenever the current cycle ends, and locks the
 * character again after each base update so that it stays out of play.
 */
#include "game/characters/druid_apprentice.h"

#include <utility>

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(DruidApprenticeEditor, DruidApprentice);

DruidApprentice::DruidApprentice() {
  SetUpCharacter("npc_druid_apprentice", ObjectKind::DruidApprentice, 0, GoalKind::SpeakWithDruidApprentice);
  standAnimation = LoadPicture("data\\images\\NPCs\\Other\\druid_apprentice\\stand");
  magicAnimation = LoadPicture("data\\images\\NPCs\\Other\\druid_apprentice\\magic");
  picture = standAnimation;
  druidJob = 1;
  Lock(*this);
}

void DruidApprentice::ApplyPlacement() {
  // The base placement works on `picture`, so the standing one is lent to it and the playing one
  // put back with its progress untouched.
  Handle<Animation> playing = std::exchange(picture, standAnimation);
  NPC::ApplyPlacement();
  picture = std::move(playing);
}

void DruidApprentice::Update(float dt) {
  NPC::Update(dt);
  if (picture && picture->IsFinished()) {
    // Drawn before the other conditions are tested, so each ended cycle uses one number even when
    // magic is ruled out; 4 and 5 pass, 3 does not.
    const int32_t draw = RandomInt(0, 5);
    const bool magic = magicAnimation && draw > kMagicAbove && picture != magicAnimation && speechNumber < kMagicSpeeches;
    picture = magic ? magicAnimation : standAnimation;
    if (picture) picture->Reset();
  }
  Lock(*this);
}

}  // namespace Game
