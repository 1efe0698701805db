#pragma once
// Game::Lightning: one flash of lightning with its thunder, after a delay. The level's load makes
// one for each entry of its weather's "Lightnings" list (the entry's "Time" in seconds, the sound
// after the flash); it puts itself on the game's level screen (layer 40, over the level's objects,
// under the HUD), and the caller keeps no handle. Made while no level is shown, it goes nowhere.
//
// For now it only counts its delay down: no flash is drawn and no thunder heard yet.
//
// Main thread only.

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Lightning final : public GameObject {
 public:
  Lightning(float delaySeconds, bool soundAfterFlash);
  // A new lightning, put on the level screen.
  static Handle<Lightning> Create(float delaySeconds, bool soundAfterFlash);

  void Update(float dt) override;

  // Fields, in order.
  bool soundAfterFlash{};  // the thunder waits for the flash to run through
  float flash{};           // 0..1, the flash's progress
  float delay{};           // seconds before the flash
};

}  // namespace Game
