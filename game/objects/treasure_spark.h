#pragma once
// The sparkle over the things a player is looking for on a level: the lost tools, the quest flowers
// and the treasure chest. It plays "data\particles\treasure_spark.pyro" as an owned effect: its
// owner puts it on its screen, keeps it at its centre each step and draws its items.
//
// Main thread only.

#include "game/effects/particles_object.h"
#include "runtime/handle_table.h"

namespace Game {

class GameObjectEditor;

inline constexpr const char* kTreasureSpark = "data\\particles\\treasure_spark.pyro";

// The sparkle placed by the record (copied; null: an empty record's defaults), not started.
Handle<ParticlesObject> MakeTreasureSparkEffect(const GameObjectEditor* record);
// The same by the name of a placement record of the template files; a name they lack gets an
// empty record made under it, so that the sparkle plays with its defaults.
Handle<ParticlesObject> MakeTreasureSparkEffect(const char* recordName);

}  // namespace Game
