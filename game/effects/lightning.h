#pragma once
// Game::Lightning: one flash of lightning with its thunder. The level's load makes one for each
// entry of its weather's "Lightnings" list (after the entry's "Time" in seconds, the thunder after
// the flash); the druid's ray makes one that strikes at once, its thunder with the flash. It puts
// itself on the game's level screen (layer 40, its rectangle empty: over the level's objects, under
// the HUD) and the caller keeps no handle; made while no level is shown, it goes nowhere.
//
// - Waiting: while `delay` is above 0 an update only counts it down.
// - The thunder ("lightning_strike", played once) starts on the first update after the wait, or
//   with the thunder after the flash on the update after the one in which the flash reached 1.
// - The flash runs from 0 to 1 in 2/3 s. Drawn additively over the whole wide screen
//   (-171, 0, 1366, 768) in (192, 192, 255) at the alpha of the curve TweenCurves::LightningFlash
//   (full at 0.1, a quarter at 0.5, 0.4 at 0.65, dark at 1); nothing while the flash is 0. The
//   darkness overlay draws it as a light too (DrawLight), so the flash lights up a night level.
// - The end: once the thunder has started and no longer plays, and (with the thunder after the
//   flash) the flash has run through, the lightning asks to leave (removeRequested): the screen
//   that steps it takes it off after that update, and nothing happens if it is gone already. A
//   ray's lightning whose thunder ends first leaves before its flash is over. A missing sound plays
//   nothing, so such a lightning ends on the update in which its thunder would start.
//
// Main thread only.

#include "game/app/game_object.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class Lightning final : public GameObject {
 public:
  static constexpr int32_t kLayer = 40;
  static constexpr float kFlashRate = 1.5f;  // flash progress per second

  Lightning(float delaySeconds, bool soundAfterFlash);
  ~Lightning() override = default;
  // A new lightning, put on the level screen.
  static Handle<Lightning> Create(float delaySeconds, bool soundAfterFlash);

  void Update(float dt) override;
  void ApplyPlacement() override {}
  void Draw(QuadBatcher& batcher) override;
  void DrawLight(QuadBatcher& batcher) override { Draw(batcher); }

  // Fields, in order.
  ResourceRef<SoundEffect> strikeSound{};      // "lightning_strike"
  ResourceRef<SoundInstance> strikeInstance{};  // the thunder; empty until it starts
  bool soundAfterFlash{};                       // the thunder waits for the flash to run through
  float flash{};                                // 0..1, the flash's progress
  float delay{};                                // seconds before the flash
};

}  // namespace Game
