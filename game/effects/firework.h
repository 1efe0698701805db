#pragma once
// Game::Firework: one burst of the won level's fireworks. Made at a point of the screen with a
// start delay, it puts itself on the level screen; once the delay has run out it starts a
// standalone particle effect "data\particles\level_completed.pyro" there, placed by the record
// "Objects\Fireworks\Particles" (an offset from the point; none without the record), and plays
// "firework" once. On the next step it stops the effect and takes itself off the screen. The
// burst then belongs to the particle effect, which stays on the current screen until its
// particles are gone and then leaves it. A record that repeats ("refreshtime" above 0) would
// start the burst again by itself: the sample's record does not.
//
//   Game::Firework::Create({x, y}, delay);   // the caller keeps no handle
//
// A delay of 0 or below bursts in the first update. Made while no level is shown, it goes nowhere.
// Refused (GameError): an effect file that cannot be read. A missing sound plays nothing.
// Main thread only.

#include "game/app/game_object.h"
#include "game/templates/object_editor.h"
#include "game/effects/particles_object.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

namespace Game {

class Firework final : public GameObject {
 public:
  static constexpr int32_t kLayer = 700;

  Firework(IntPoint at, float delay);
  ~Firework() override = default;

  // A new firework, put on the level screen.
  static Handle<Firework> Create(IntPoint at, float delay);
  // The construction step: the effect anchored at the point, the sound, the delay, layer 700.
  void Init(IntPoint at, float delay);

  void Update(float dt) override;
  void ReleaseReferences() override { particles = nullptr; }

  // Fields, in order.
  Handle<ParticlesObject> particles{};  // standalone
  ResourceRef<SoundEffect> sound{};     // "firework"
  float delay{};                        // seconds left before the burst
};

}  // namespace Game
