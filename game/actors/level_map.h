#pragma once
// Game::LevelMap: the path map of a level: its walkable cells, the cells its objects block and the
// cells reachable from the main building. The level makes it when it loads and hands it to its
// screen, which only holds it (GameScreen::levelMap).
//
// This is its least form, an empty object; the grid, the blocking and reachability lists and the
// path search come with the walk grid.

#include "runtime/handle_table.h"

namespace Game {

class LevelMap : public BaseClass {
 public:
  LevelMap() = default;
  ~LevelMap() override = default;
};

}  // namespace Game
