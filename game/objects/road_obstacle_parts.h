#pragma once
// What some road obstacle kinds add to the base (road_obstacle.h):
//
// - DustyObstacle (pits and puddles): lies at layer -4, under everything standing on the ground,
//   and owns a standalone "build_dust_small.pyro" dust that joins the screen when started, at the
//   obstacle's centre just in front of it, and leaves it once its particles have died out.
// - ShadedObstacle (thorns and fallen trees): a shadow on the ground, an object of its own on the
//   screen given at construction (layer -2, never hit), standing at the placement's X and Y and
//   fading out linearly with the removal (alpha trunc((1 - fade) x 255)) while the obstacle fades
//   by the square root. A missing shadow picture is logged and the obstacle goes without one.
//
// Main thread only.

#include <cstdint>

#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/effects/particles_object.h"
#include "game/objects/road_obstacle.h"
#include "game/templates/game_object_editor.h"
#include "runtime/handle_table.h"

namespace Game {

class DustyObstacle : public RoadObstacle {
 public:
  static constexpr int32_t kLayer = -4;
  static constexpr const char* kDustEffect = "data\\particles\\build_dust_small.pyro";
  static constexpr const char* kDustRecord = "Objects\\BuildDustSmall\\Particles";

  DustyObstacle();

  // The dust runs at the obstacle's centre, drawn just in front of it.
  void StartDust();
  void StopDust();

  Handle<ParticlesObject> dust{};
};

class ShadedObstacle : public RoadObstacle {
 public:
  ~ShadedObstacle() override;

  // The base's, then the shadow leaves that screen when it is on it; then the kind's cover passes.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The base's, then the shadow's alpha follows the fade.
  void Update(float dt) override;
  // The base's rectangle; the shadow stands at the placement's X and Y.
  void ApplyPlacement() override;

  GameObjectEditor shadowPlacement{};
  Handle<AnimationObject> shadow{};

 protected:
  // The shadow of that picture on the screen; logged and left out when the picture is missing.
  void PutShadow(Handle<GameScreen> screen, const char* picture);
  // The level's cover passes that the kind's leaving runs after the base's detach.
  virtual void RecheckCovers() = 0;
};

}  // namespace Game
