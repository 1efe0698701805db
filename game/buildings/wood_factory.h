#pragma once
// Game::WoodFactory and Game::WoodFactory2: the sawmill and the improved sawmill, the production
// buildings (Game::Factory) whose collect yields wood. What they add is how they look and sound
// while they rest and while they work; both fade their working picture in `workBlend` (up 3 a
// second while a collect step runs and is not finishing, down 3 a second otherwise), only while
// they are not broken.
//
// The sawmill (row "woodfactory1", settings record "Sawmill"):
// - Two clips, 0.05 s a frame: the idle clip drawn opaque, the work clip over it at `workBlend`,
//   each at the origin plus its clip's offset. The origin is the placement record's x, y plus, on a
//   lot, the lot's x and y - 20: a sawmill on a lot draws its clips 20 higher than one would at the
//   lot's own place (the farm uses the lot's place unmoved; the data counts on the 20).
// - Fully at work (`workBlend` exactly 1) it puffs smoke ("house_smoke.pyro", placed by
//   "Objects\WoodFactorySmoke\Particles") at once and then every 2 seconds, and loops "saw"; below
//   1 the smoke stops and the saw is silenced. An order whose worker has not started shows the
//   idle clip, no smoke, no saw; in the last 0.3 s of a step the blend falls, so both stop before
//   the step ends.
// - The smoke sits on the screen the sawmill is attached to (else the game's current one) and
//   leaves it with the sawmill; the building draws its particles.
//
// The improved sawmill (row "woodfactory2", settings record "ImprovedSawmill", placement record
// "Objects\Building\WoodFactory_2" as the data spells it):
// - Six pictures at the origin (placement plus the lot's place, unmoved) plus the work clip's
//   offset: the moving saw, wood and worker at `workBlend`, the still saw and roll at 1 - `workBlend`,
//   the fence always. The moving three run at max(1, generation factor) speed, working or not.
// - "saw_circular" loops from the start of each worker's step to its end. A second worker's start
//   first stops the loop the mill holds, so two workers never leave a loop playing.
//
// Either sawmill silences its saw when it leaves its screen, and the sawmill also when it stops
// standing whole (broken, or built down).
//
// Build experience: "action_build_lumbermill" and "action_build_improved_lumbermill" when the
// experience sheet holds them, else "action_build_farm" (what older data awards).
//
// Main thread only.

#include "data/metadata/metadata_views.h"
#include "game/actors/task.h"
#include "game/app/game_screen.h"
#include "game/buildings/factory.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class WoodFactory final : public Factory {
 public:
  static constexpr float kClipFrameTime = 0.05f;
  static constexpr float kLotRise = 20.0f;      // the clips' origin above the lot's place
  static constexpr float kSmokeRate = 0.5f;     // of the smoke timer a second: a puff every 2 s

  WoodFactory();
  ~WoodFactory() override = default;

  // A new sawmill, not built, not on a screen.
  static Handle<WoodFactory> Make();

  // The building's part, then the smoke joins (leaves) the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Metadata::Sawmill> settings{};  // "Sawmill"
  Handle<Animation> idleClip{};          // "sawmill_idle"
  Handle<Animation> workClip{};          // "sawmill_work"
  Handle<ParticlesObject> smoke{};
  float smokeTimer{};  // 0..1

 private:
  // The smoke stopped (its timer full) and the saw silenced.
  void StopWork();
};

class WoodFactory2 final : public Factory {
 public:
  WoodFactory2();
  ~WoodFactory2() override = default;

  // A new improved sawmill, not built, not on a screen.
  static Handle<WoodFactory2> Make();

  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The factory's start, then the saw loop (the one held stopped first).
  void OnCollectStarted(Handle<Task> step) override;
  // The factory's end, then the saw loop stopped.
  void OnCollectFinished(Handle<Task> step) override;

  // Fields, in order.
  Handle<Metadata::Sawmill> settings{};  // "ImprovedSawmill"; only its work clip's offset is read
  Handle<Animation> worker{};
  Handle<Animation> saw{};
  Handle<Animation> wood{};
  Handle<Animation> fence{};
  Handle<Animation> rollStatic{};
  Handle<Animation> sawStatic{};
};

}  // namespace Game
