#pragma once
// Game::BirdsManager: the birds and bats that fly over a level now and then, as its metadata's
// "BirdsSettings" ask. The level's load makes one for every level (its Birds step), enabled with
// its clock at 0, and puts it on the level's screen; the level keeps no handle of its own, and the
// manager none of its birds (each Game::Bird joins the level's screen itself).
//
// "BirdsSettings": the kinds a group may hold (Owl, Eagle, OwlSE, WhiteOwlSE, Bat, BatSE, kinds 0
// to 5 of Game::Bird), the period `Time` (seconds), the `Chance` of a group at each period
// (percent) and the group's size `Value`.
//
// - Each step while enabled the clock runs; at every multiple of `Time` of level time it passes
//   (the first at `Time`), a group is sent when `Chance` is at least RandomInt(0, 100): `Chance`
//   100 always. `Time` or `Chance` at or below 0 never sends one and draws nothing.
// - A group is `Value` birds, each of a kind drawn among the enabled ones (RandomInt(0, count - 1)
//   over them in kind order), so a group may mix kinds.
//
// Refused, the level plays on: a group of `Value` at or below 0 is none; above 50 it is 50 (one
// log line); with no kind enabled no bird is sent (one log line); a bird whose picture is missing
// is not made (one log line per kind).
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/objects/bird.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class BirdsManager final : public GameObject {
 public:
  static constexpr int32_t kMostInGroup = 50;

  BirdsManager() = default;
  static Handle<BirdsManager> Create() { return ::Create<BirdsManager>(); }
  // The load step.
  static Handle<GameObject> MakeForLevel(Level& level);

  void Update(float dt) override;

  // Fields, in order.
  bool enabled = true;
  float elapsed{};  // seconds since the level began

 private:
  void SendGroup(int32_t size, const bool (&allowed)[Bird::kKinds]);

  // What was reported once already.
  uint32_t missingPictures_{};  // a bit per kind
  bool reportedNoKind_{};
  bool reportedLargeGroup_{};
};

}  // namespace Game
