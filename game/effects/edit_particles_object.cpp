#include "game/effects/edit_particles_object.h"

#include "game/app/object_factory.h"

namespace Game {

KQ_OBJECT_CLASS(EditParticlesObjectEditor, EditParticlesObject);

EditParticlesObject::EditParticlesObject(EditParticlesObjectEditor* effectTemplate, GameObjectEditor* placementRecord)
    : ParticlesObject(EffectNameOf(*effectTemplate), false) {
  // Its own template, not the shared particles one, and the layout's own record, which keeps its
  // template: it emits at the anchor (0, 0) plus the record's X and Y.
  objectTemplate = effectTemplate;
  placement = placementRecord;
  Start(0.0f);
}

String EditParticlesObject::EffectNameOf(const ObjectEditor& effectTemplate) {
  return String("Data\\particles\\") + effectTemplate.resourceName + ".pyro";
}

}  // namespace Game
