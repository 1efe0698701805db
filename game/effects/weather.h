#pragma once
// Game::Rain and Game::SnowFall: the level's two full-screen precipitation effects. The level's
// load makes one of each for every level, puts them on its screen (layer 20, over the level's
// objects) and sets them from its weather's "Rain" and "Snow" entries ("Enabled", "Power"):
//
//   rain->SetUp(weather->GetRain()->record->Enabled, weather->GetRain()->record->Power);
//
// The intensity rule: the power clamped to 0..100 is the intensity; the effect is active while it
// is not 0; the pool holds 8 particles per whole point of intensity (800 at most); a particle
// falls for `fallTime` = 6 - intensity / 20 seconds (rain) or 25 - intensity / 20 (snow). An entry
// that is off gives intensity 0, an inactive effect, no pool, and a fall time of 6 or 25.
//
// For now they carry the rule only: no particle falls and no rain is heard yet.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

// What Rain and SnowFall share: the intensity rule with the fall time of an effect of no strength.
class Precipitation : public GameObject {
 public:
  // The rule of the header for an entry that is on (with its power) or off.
  void SetUp(bool enabled, float power);

  // Fields, in order.
  float intensity{};    // 0..100
  bool active{};        // intensity is not 0
  int32_t particles{};  // the pool size: 8 x trunc(intensity)
  float fallTime{};     // seconds a particle lives

 protected:
  // Applies the rule to `power` as to an entry that is on.
  Precipitation(float slowestFall, float power);

 private:
  float slowestFall_{};  // the fall time at intensity 0
};

class Rain final : public Precipitation {
 public:
  explicit Rain(float power) : Precipitation(6.0f, power) {}
  static Handle<Rain> Create(float power) { return ::Create<Rain>(power); }
};

class SnowFall final : public Precipitation {
 public:
  explicit SnowFall(float power) : Precipitation(25.0f, power) {}
  static Handle<SnowFall> Create(float power) { return ::Create<SnowFall>(power); }
};

}  // namespace Game
