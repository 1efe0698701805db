#pragma once
// Game::SheepSpawn (type id 128, "Objects\sheep_spawn"): where the sheep of a herd appear (sheep.h).
// An invisible marker (sheep_marker.h).
//
// - Spawning: a whole number of seconds from 5 to 10 (RandomInt, drawn at construction and again
//   at each sheep) counts down from the first update; when it runs out a new sheep stands on the
//   spawn's first enter point and sets off for the end zone of the spawn's "order". There is no
//   limit on their number. A spawn whose template has no enter point makes none (its timer runs).
// - Refused: on a level whose metadata has no "Sheep" record (all its times 0) no sheep comes, and
//   the log says so once. A sheep that cannot be made (a missing picture) is logged with its
//   reason; the spawn makes no more and the level plays on.
// - Earthquakes, by the spawn of order 0 only: at the first update after 180, 300 and 420 s of
//   level time (at most one a step, three in all) the level shakes ("earthquake", RandomFloat(3, 5)
//   s unless the sound says otherwise), every fence on the screen breaks with one chance in five
//   (RandomInt(0, 4) = 0, in screen order; decor fences too), every penned sheep tries to break
//   out in its next update, and the level map is refreshed.
//
// Main thread only.

#include <cstdint>

#include "game/objects/sheep_marker.h"

namespace Game {

class SheepSpawn final : public SheepMarker {
 public:
  static constexpr int32_t kShortestWait = 5;  // seconds between two sheep
  static constexpr int32_t kLongestWait = 10;
  static constexpr float kQuakeTimes[] = {180.0f, 300.0f, 420.0f};  // level seconds
  static constexpr float kShortestQuake = 3.0f;
  static constexpr float kLongestQuake = 5.0f;
  static constexpr int32_t kFenceBreakOdds = 5;  // one fence in this many breaks

  SheepSpawn() { Init(); }
  ~SheepSpawn() override = default;

  // The marker's state, no earthquake yet, the first wait drawn.
  void Init();

  // The marker's, then spawning and the earthquakes (see the header comment).
  void Update(float dt) override;

  // Fields, in order.
  int32_t earthquakes{};  // 0..3
  float spawnTimer{};     // seconds to the next sheep
  uint8_t stopped{};      // no more sheep: no settings, or one could not be made

 private:
  void Spawn();
  void Shake();
};

}  // namespace Game
