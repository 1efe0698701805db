#pragma once
// The fish of a level's water: now and then one leaps out at a random point of a spawn zone, with
// a splash, and is gone.
//
// - Game::FishSpawnZone (type id 64, "Objects\Decorations\fishSpawnZone"): an invisible rectangle
//   of the level file, (X + TouchX, Y + TouchY, TouchWidth, TouchHeight) of its placement and
//   template. It takes no input (a press on the water goes through) and draws nothing. As it comes
//   onto the played level's screen it joins the level's fish manager, which the first zone makes;
//   it leaves the list as it leaves the screen. A zone with no level played (placed on the world
//   map) does nothing.
// - Game::FishManager: one per level, on the level's screen until the level ends. Its clock adds
//   up the steps; a try falls due in its first step and in every step in which the clock passes a
//   multiple of the level's "FishSettings" "Time" (every step when a step is longer than "Time").
//   A try succeeds when "Chance" (percent) is at least RandomInt(0, 100); it then draws the fish's
//   kind (RandomInt(0, 1)), the zone (RandomInt over the zones, in the order they came) and the
//   fish's point in it, in that order, from the game's generator.
// - Game::Fish: one leap, "data\images\objects\Decorations\Fishes\fish3" (kind 0) or "fish4"
//   (kind 1) played once at layer 0 with its frame time drawn in [0.75 t, t]; "fish_angled" plays
//   at its point as its frame turns from 1 to 2. The step that ends the cycle drops the picture,
//   the next one takes the fish off its screen.
//
// Refused, the level plays on: "Time" or "Chance" at or below 0, NaN, or no "FishSettings" at all
// (no try, nothing drawn from the generator); a successful try while no zone is listed (skipped);
// a fish picture that is missing (no fish of that kind, one log line per kind); a full handle table
// (no fish, LogLeftOut). A zone of zero size puts its fish at its corner, one of negative size at
// a point of the rectangle it spans.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class FishSpawnZone final : public GameObject {
 public:
  FishSpawnZone() = default;
  ~FishSpawnZone() override = default;

  void ApplyPlacement() override;
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
};

class FishManager final : public GameObject {
 public:
  static constexpr int32_t kKinds = 2;

  explicit FishManager(Handle<Metadata::FishSettings> levelSettings);
  ~FishManager() override = default;

  // A new manager over a level's settings (none: it never tries).
  static Handle<FishManager> Make(Handle<Metadata::FishSettings> levelSettings);

  void Update(float dt) override;
  // The level's teardown detaches nothing: the zones are let go here.
  void ReleaseReferences() override { zones.Clear(); }

  // Fields, in order.
  float time{};                          // seconds added up since the manager was made
  Array<Handle<FishSpawnZone>> zones{};  // on the level's screen, in the order they came
  Handle<Metadata::FishSettings> settings{};

 private:
  void Try();
  uint32_t missingPictures_{};  // the kinds whose picture was reported missing
};

class Fish final : public GameObject {
 public:
  Fish(const Handle<FishSpawnZone>& zone, int32_t kind);
  ~Fish() override = default;

  // A new fish on the level's screen. GameError: a missing picture; TableFullError: no free slot.
  static Handle<Fish> Make(const Handle<FishSpawnZone>& zone, int32_t kind);
  static int32_t Create(const Handle<FishSpawnZone>& zone, int32_t kind) { return Make(zone, kind)->selfIndex; }
  // The construction step: the picture, its frame time, the point in the zone.
  void Init(const FishSpawnZone& zone, int32_t kind);

  static const char* PictureOf(int32_t kind);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> animation{};  // the leap; empty once it has played
};

}  // namespace Game
