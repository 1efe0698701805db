#include "game/objects/sheep.h"

#include "game/templates/editor_registry.h"

namespace Game {

Sheep::Sheep() { objectTemplate = GetOrCreateEditor<SheepEditor>("Objects\\Sheep"); }

Handle<Sheep> Sheep::Create() { return ::Create<Sheep>(); }

}  // namespace Game
