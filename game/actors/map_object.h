#pragma once
// Game::MapObject: the base of every clickable object on a level (buildings, resource sources,
// obstacles, quest items, scripted objects).
//
// For now it carries what walkers need of their targets: the places workers hold at the object
// (one byte per enter point of its template, 1 while a walker's route leads there; filled with 0
// when the object joins a screen), the key of its title (a worker's hands sound different at a
// bush) and whether it is a building. Its state, input, markers and panels join it here.

#include <cstdint>

#include "game/app/game_object.h"
#include "runtime/array.h"
#include "runtime/string.h"

namespace Game {

class MapObject : public GameObject {
 public:
  MapObject() = default;
  ~MapObject() override = default;

  // One 0 in enterPointTaken per enter point of the template (none without one).
  void AttachToScreen(Handle<GameScreen> screen) override;

  Array<uint8_t> enterPointTaken{};  // 1 while a walker holds that enter point
  String infoKey{};                  // the text key of the object's title ("bush info"); set by the class
  uint8_t isBuilding{};              // 1 for every building
};

}  // namespace Game
