#pragma once
// Game::GameObjectEditor: one placement record of a layout: where one object stands and with which
// options, linked to its template.
//
// This is its least form, what the game objects built so far read: the position. The object
// templates subsystem grows it (the Game::Editor base, the options, loading from layouts).

#include <cstdint>

namespace Game {

class GameObjectEditor {
 public:
  virtual ~GameObjectEditor() = default;

  int32_t X{};
  int32_t Y{};
};

}  // namespace Game
