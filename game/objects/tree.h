#pragma once
// Game::Tree: a tree on a level (type id 9) that workers fell for wood and that can grow again.
// For now what the level's cover passes read of it: a tree covers the lot or the flowers under
// its trunk only while it regrows (`growing`). Felling, regrowth, its pictures and its yield come
// with the trees.
//
// Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/level/cover_view.h"

namespace Game {

class Tree final : public MapObject, public CoverSource {
 public:
  Tree() = default;
  ~Tree() override = default;

  // CoverSource.
  bool CoversNow() const override { return growing != 0; }

  uint8_t standing = 1;  // the tree is up (also while it waits to regrow)
  uint8_t growing{};     // a regrowth is under way
};

}  // namespace Game
