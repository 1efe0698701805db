#pragma once
// Game::ShadowMap: the level's darkness or fog overlay, and Game::Blizzard, the shadow-map kind of
// a blizzard level. The level's load makes at most one from its weather: darkness on a night level
// (mode 0, no fog puffs), fog where the "Fog" effect is on (mode 1, with puffs), a blizzard where
// "Blizzard" is set; it puts it on its screen and sets its density (the fog's power / 100, clamped
// to 0..1, when the fog is on; 0 otherwise).
//
// For now they carry their kind and density only: nothing is darkened or veiled yet.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class ShadowMap : public GameObject {
 public:
  // The density in hundredths (DensityOf); fog puffs make it a fog, else it is darkness. The level
  // makes it with 1 and sets the density afterwards.
  ShadowMap(float densityPercent, bool fogPuffs);
  static Handle<ShadowMap> Create(float densityPercent, bool fogPuffs) {
    return ::Create<ShadowMap>(densityPercent, fogPuffs);
  }

  // The density rule: the fog power in hundredths, clamped to 0..1 (not a number counts as 0).
  static float DensityOf(float percent);

  // Fields, in order.
  int32_t mode{};        // 0 darkness, 1 fog
  float density{};       // 0..1
  float time = 1000.0f;  // the puffs' clock, seconds

 protected:
  ShadowMap();  // the blizzard's base: no mode of its own
};

class Blizzard final : public ShadowMap {
 public:
  Blizzard() = default;
  static Handle<Blizzard> Create() { return ::Create<Blizzard>(); }
};

}  // namespace Game
