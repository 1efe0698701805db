#pragma once
// Game::StoneFallManager: the stones that fall on a level now and then, as its metadata's
// "StoneFallSettings" ask (Time, Chance, Value; all 0 without the record). The level's load makes
// one for every level (its StoneFalls step) and puts it on the level's screen; the level keeps no
// handle of its own.
//
// - Rolls: every "Time" seconds (every step for 0 or less; the first one interval after the
//   start) a draw of the game's generator in 0..100; below "Chance" (0 never, 101 always) it asks
//   for |"Value"| stones (DropStones).
// - Dropping: nothing once the level is won. The free stones on the level (neither armed nor
//   falling, cooled down, placed without an "order" of 0 or more: those are the scenes') are tried
//   in an order the generator shuffles: each is put on the map, and refused (lifted again) when it
//   would leave an ordered job out of reach, a druid at work without his way home or a worker at
//   work without his way to the main building (ways_at_stake.h). Each accepted stone falls after
//   a random 0..1.5 s and shakes the screen for 3..5 s (the "earthquake" sound's length when the
//   data has one). Stones still wanted are tried again every 2 s.
// A seeded level replays identically: every draw comes from the game's generator, in this order.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class StoneFallManager final : public GameObject {
 public:
  static constexpr float kRetryTime = 2.0f;
  static constexpr float kMaxDelay = 1.5f;   // seconds before an accepted stone launches
  static constexpr float kShakeBase = 3.0f;  // the shake: 3 s plus a random 0..2 s
  static constexpr float kShakeSpread = 2.0f;

  explicit StoneFallManager(Handle<Metadata::StoneFallSettings> levelSettings);
  static Handle<StoneFallManager> Create(Handle<Metadata::StoneFallSettings> levelSettings) {
    return ::Create<StoneFallManager>(std::move(levelSettings));
  }
  // The load step: a manager over the level's record.
  static Handle<GameObject> MakeForLevel(Level& level);

  void Update(float dt) override;
  // Asks for |count| stones (see the header comment); the ones not found stay pending.
  void DropStones(int32_t count);

  // The record's values; 0 without one.
  float Interval() const;
  int32_t Chance() const;
  int32_t Wanted() const;

  // Fields, in order.
  Handle<Metadata::StoneFallSettings> settings{};
  int32_t pending{};
  float rollTimer{};
  float retryTimer = kRetryTime;
};

}  // namespace Game
