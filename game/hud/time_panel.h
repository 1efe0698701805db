#pragma once
// Game::TimePanel: the level timer as a bar that empties from right to left, with the three star
// marks of the level's time limits on it. The goals panel makes the one panel of a level.
//
// Main thread only.

#include <array>

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class GameScreen;

class TimePanel : public GameObject {
 public:
  explicit TimePanel(Handle<GameScreen> level);
  ~TimePanel() override = default;

  // 1, 2 or 3: the stars the level's time earns now.
  int GetStars() const;

  std::array<float, 3> limits{};  // limit 1, 2 and 3, in seconds; limit 3 is the whole bar
};

}  // namespace Game
