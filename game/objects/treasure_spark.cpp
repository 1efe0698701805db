/*
 * Builds the sparkle effect from a placement record; the overload taking a name first fetches or
 * creates that record, then hands it to the other.
 */
#include "game/objects/treasure_spark.h"

#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "runtime/string.h"

namespace Game {

Handle<ParticlesObject> MakeTreasureSparkEffect(const GameObjectEditor* record) {
  return ::Create<ParticlesObject>(String(kTreasureSpark), record, false);
}

Handle<ParticlesObject> MakeTreasureSparkEffect(const char* recordName) {
  return MakeTreasureSparkEffect(GetOrCreateEditor<GameObjectEditor>(String(recordName)));
}

}  // namespace Game
