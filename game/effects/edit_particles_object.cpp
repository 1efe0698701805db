#include "game/effects/edit_particles_object.h"

#include "game/app/object_factory.h"

namespace Game {

KQ_OBJECT_CLASS(EditParticlesObjectEditor, EditParticlesObject);

EditParticlesObject::EditParticlesObject(EditParticlesObjectEditor* effectTemplate, GameObjectEditor* placementRecord)
    : ParticlesObject(EffectNameOf(*effectTemplate), false) {
  if (placementRecord) {
    anchorX = static_cast<float>(placementRecord->X);
    anchorY = static_cast<float>(placementRecord->Y);
  }
  Start(0.0f);
}

String EditParticlesObject::EffectNameOf(const ObjectEditor& effectTemplate) {
  return String("Data\\particles\\") + effectTemplate.resourceName + ".pyro";
}

}  // namespace Game
