#pragma once
// Game::SuperSpiderNest: the nest of the spiders that come back (type id 140), which workers clear.
// For now what the level's lot pass reads: the nest covers what lies under it until it has been
// cleared (`alpha` 1 intact, falling while workers clear it, 0 once cleared). Its spiders, picture
// and clearing come with the spiders.
//
// Main thread only.

#include "game/actors/map_object.h"
#include "game/level/cover_view.h"

namespace Game {

class SuperSpiderNest final : public MapObject, public CoverSource {
 public:
  SuperSpiderNest() = default;
  ~SuperSpiderNest() override = default;

  // CoverSource.
  bool CoversNow() const override { return alpha != 0.0f; }

  float alpha = 1.0f;  // 0..1: the nest's opacity
};

}  // namespace Game
