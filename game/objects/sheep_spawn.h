#pragma once
// Game::SheepSpawn (type id 128, "Objects\sheep_spawn"): where the sheep of a herd appear (sheep.h).
// An invisible marker (sheep_marker.h).
//
// - Spawning: a whole number of seconds from 5 to 10 (RandomInt, drawn at construction and again
//   at each sheep) counts down from the first update; when it runs out a new sheep stands on the
//   spawn's first enter point and sets off for the end zone of the spawn's "order" (-1, placed
//   without one, pairs with -1). A spawn whose template has no enter point makes none (its timer
//   runs). At most 32 of its sheep are on the level at once, far more than the rhythm brings in
//   play: at that many it makes none until one leaves, and the log says so once.
// - Refused: at its first update, a spawn none of whose end zones (of its order, with an enter
//   point) a sheep could walk to on the level's walk grid, whatever stands on it, makes no sheep,
//   with one log line. A first enter point off the walk map, the spawn's or a zone's, counts as
//   unreachable; the level's set-up check names it at load (level_set_up.h), and the spawn adds no
//   line when that is all that stops it. On a level whose metadata has no "Sheep" record (all its times 0) no sheep
//   comes, and the log says so once. A sheep that cannot be made (a missing picture) is logged
//   with its reason; the spawn makes no more and the level plays on.
// - Earthquakes, by the spawn of order 0 only (refused or not): at the first update after 180, 300
//   and 420 s of level time (at most one a step, three in all) the level shakes ("earthquake",
//   RandomFloat(3, 5) s unless the sound says otherwise), every fence on the screen that is not
//   placed as decor breaks with one chance in five (RandomInt(0, 4) = 0, in screen order), every
//   penned sheep tries to break out in its next update, and the level map is refreshed.
//
// Main thread only.

#include <cstdint>

#include "game/app/object_link.h"
#include "game/objects/sheep_marker.h"
#include "runtime/array.h"
#include "runtime/geometry.h"

namespace Game {

class Sheep;

class SheepSpawn final : public SheepMarker {
 public:
  static constexpr int32_t kShortestWait = 5;  // seconds between two sheep
  static constexpr int32_t kLongestWait = 10;
  static constexpr float kQuakeTimes[] = {180.0f, 300.0f, 420.0f};  // level seconds
  static constexpr float kShortestQuake = 3.0f;
  static constexpr float kLongestQuake = 5.0f;
  static constexpr int32_t kFenceBreakOdds = 5;  // one fence in this many breaks
  static constexpr int32_t kMostAlive = 32;      // of its sheep on the level at once

  SheepSpawn() { Init(); }
  ~SheepSpawn() override = default;

  // The marker's state, no earthquake yet, the first wait drawn.
  void Init();

  // The marker's, then spawning and the earthquakes (see the header comment).
  void Update(float dt) override;

  // Fields, in order.
  int32_t earthquakes{};  // 0..3
  float spawnTimer{};     // seconds to the next sheep
  uint8_t stopped{};      // no more sheep: no way to an end zone, no settings, or one could not be made
  uint8_t setUp{};        // the first update's check has run
  uint8_t toldFull{};     // the log has said that it has as many sheep as it makes
  Array<ObjectLink<Sheep>> herd{};  // the sheep it made that may still be on the level

 private:
  // Refuses the spawn when no end zone of its order can be walked to (see the header comment).
  void SetUp();
  // Where its sheep appear: its first enter point.
  Point Door() const;
  void Spawn();
  void Shake();
};

}  // namespace Game
