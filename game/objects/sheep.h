#pragma once
// Game::Sheep: the animal of the sheep-herding levels, a walker of its own. For now the least the
// route planning needs: an actor on the sheep's template ("Objects\Sheep", type id 132), by which
// a re-planned route of a sheep may start from the nearest cell the main building reaches. Its
// ways between spawns, feeders, pens and end zones come with the level objects.

#include "game/actors/active_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Sheep final : public ActiveObject {
 public:
  // On the template "Objects\Sheep" of the run's registry (GameError without one).
  Sheep();
  ~Sheep() override = default;

  static Handle<Sheep> Create();
};

}  // namespace Game
