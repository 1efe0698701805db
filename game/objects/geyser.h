#pragma once
// Game::Geyser: a geyser standing on a level as scenery (type 25, a Game::GeyserEditor, the
// catalogue's "Obejcts\Geyser_N"): its picture by the template's variant, for some variants a
// shadow on the ground under it, and an eruption clock. It takes no pointer and no work.
//
//   variant  picture ("data\images\geyser\")  shadow ("...\geyser_shadow_")  period P (s)
//   0, 20    geyser_0, geyser_20              0                           10
//   1, 21    geyser_1, geyser_21              1                           15
//   2, 22    geyser_2, geyser_22              2                            8
//   3, 23    geyser_3, geyser_23              -                           12
//   4, 24    geyser_4, geyser_24              -                           16
//   8, 28    geyser_8, geyser_28              -                           16
//   the others of 5..16 and 25..35            -                           11
//   (17, 18, 19, 36 and above, and negative variants have no pictures: refused.)
//
// - The shadow is an object of its own on the geyser's screen (it joins and leaves with the
//   geyser): layer -2, under the level's objects, never taking the pointer, so a press on it
//   reaches what stands there. It stands at the geyser's placement point, and follows it at the
//   geyser's next ApplyPlacement.
// - The eruption clock counts up to P; reaching it, it is drawn anew. Made, it starts at
//   base + k (r1 r2)^2 P with r1, r2 = RandomFloat(0, 2), k = RandomInt(-2, 0) and
//   base = RandomFloat(-P/2, P/2), drawn in that order; at each eruption it restarts at
//   base + k (r1 r2)^2 P with r1, r2 = RandomFloat(1, 2), k = RandomInt(-2, -1) and base as before,
//   so each eruption after the first comes 1.5 P to 33.5 P after the one before.
// - Two effects go on the screen with it and leave with it: a plume of steam,
//   "data\particles\geyser_steam.pyro", kept going at the geyser's centre, and the eruption,
//   "data\particles\geyser_eruption.pyro", restarted there at each eruption. Both draw after the
//   picture, the steam first, and not in a pass with a material of its own (the shadow map's). A
//   missing effect file is told in one line and the geyser stands without it; a file the kit cannot
//   read is told by the kit, once, and shows nothing.
// - It draws its picture at the placement point on the frame the picture's own clock gives, which
//   never moves: a picture of several frames shows its first. Its rectangle is the picture's box
//   there.
//
// A variant without pictures, or a missing picture, refuses the construction (GameError naming
// it; the loader leaves the geyser out with a log line). Main thread only.

#include <cstdint>

#include "game/app/animation_object.h"
#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Geyser final : public GameObject {
 public:
  explicit Geyser(GeyserEditor* geyserTemplate);
  ~Geyser() override;

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  GameObjectEditor shadowPlacement{};  // the shadow's record: the geyser's X and Y
  Handle<ParticlesObject> eruption{};
  Handle<ParticlesObject> steam{};
  Handle<Animation> picture{};
  Handle<AnimationObject> shadow{};  // empty for the variants without one
  float period{};                    // seconds between eruptions, P
  float eruptionClock{};             // seconds; an eruption when it reaches the period

 private:
  // The eruption effect restarted and the clock drawn anew.
  void Erupt();
};

}  // namespace Game
