#pragma once
// Game::EditParticlesObject: a particle effect placed in a level file through a template of type
// 24 ("Objects\Particles\Edit\..."). It plays "Data\particles\<the template's resource name>.pyro"
// at the placement's point for the whole level, drawn by its screen like any object. The level's
// load runs it 5 s ahead at once, so that smoke or mist stands there from the first frame.
//
// Its placement record is the level's own (not a copy): flip, rotation, size and alpha shape it as
// ParticlesObject says, and a change to the record shows at the next draw. It emits at the record's
// X and Y (its anchor stays 0). Without a record, or with a "refreshtime" of 0 or less, it starts
// at construction and runs once; a repeating one starts first from its staggered repeat timer and
// then every "refreshtime" seconds.
//
// Main thread only.

#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"

class QuadBatcher;

namespace Game {

class EditParticlesObject final : public ParticlesObject {
 public:
  EditParticlesObject(EditParticlesObjectEditor* effectTemplate, GameObjectEditor* placementRecord);

  // The effect's name for a template: "Data\particles\<resource name>.pyro".
  static String EffectNameOf(const ObjectEditor& effectTemplate);

  // Always draws its particles: nobody else does.
  void Draw(QuadBatcher& batcher) override { DrawItems(batcher); }
};

}  // namespace Game
