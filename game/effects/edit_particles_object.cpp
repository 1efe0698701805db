#include "game/effects/edit_particles_object.h"

#include "game/app/object_factory.h"

namespace Game {

KQ_OBJECT_CLASS(EditParticlesObjectEditor, EditParticlesObject);

EditParticlesObject::EditParticlesObject(EditParticlesObjectEditor* effectTemplate, GameObjectEditor* placementRecord)
    : ParticlesObject(EffectNameOf(*effectTemplate), placementRecord, false) {
  // The level's own record, so that a change to it shows at once; the anchor stays at 0, the
  // record's X and Y place the effect.
  objectTemplate = effectTemplate;
  if (placementRecord) {
    placement = placementRecord;
    placementRecord->objectTemplate = effectTemplate;
    ownPlacement.objectTemplate = effectTemplate;
  }
  if (RefreshTime() <= 0.0f) Start(0.0f);  // a repeating one starts from its repeat timer
}

String EditParticlesObject::EffectNameOf(const ObjectEditor& effectTemplate) {
  return String("Data\\particles\\") + effectTemplate.resourceName + ".pyro";
}

}  // namespace Game
