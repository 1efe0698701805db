#pragma once
// Game::SplineEffect: a short flight across the screen, a standalone stream of particle sparks
// carried along a path of its own from where something happened to where it counts, and
// Game::StarLostEffect, the time panel's star that drops off its mark when its time limit passes.
//
// Launch (start S, target T, particles P, template path K, sound N) runs the virtual Start:
//   - P starts; the effect takes P's box and stands at S's centre, or at K's first point without S;
//   - the path is the start point, K's points (all of them without T, all but the last with T),
//     then, with T, (T.x - T.height / 2, T.y) and the middle of T's right edge;
//   - N plays once; the speed makes the flight last the sound's length less one second (one second
//     for a sound of at most 1 s or without an engine sound);
//   - the effect and P go to layer 110, and the effect onto the game's current screen.
// Update moves the effect and P's anchor along the path; on the first step at the path's end while
// P runs, Finish stops P and calls onFinished (when bound) with the effect's handle. The effect then
// stays idle at the end until its screen goes.
//
// StarLostEffect (at a point p): the picture "data\images\gui\menu_achieve\time_star1" falls from p
// along "data\splines\star_lost_trail.xml" (the game's fixed spline 5) to 500 pixels below its last
// point, from 400 pixels per second gaining 100 each second, "star_lost" sounding once, its sparks
// stopping once it is below y 818. Its path is kept in view coordinates (the wide side offset
// taken off p and added back to the position).
//
// A fixed spline list too short for the effect's entry throws GameError before anything starts.
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "game/effects/spline.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"

namespace Game {

class SplineEffect : public GameObject {
 public:
  static constexpr int32_t kLayer = 110;

  SplineEffect() = default;
  ~SplineEffect() override = default;

  // Runs Start with the five arguments (see the header); either object may be empty.
  void Launch(Handle<GameObject> start, Handle<GameObject> target, Handle<ParticlesObject> sparks,
              Handle<Spline> templatePath, ResourceRef<SoundEffect> flightSound);

  void Update(float dt) override;

  // Slots after the game object's.
  virtual void Start(Handle<GameObject> start, Handle<GameObject> target, Handle<ParticlesObject> sparks,
                     Handle<Spline> templatePath, ResourceRef<SoundEffect> flightSound);
  // The sparks stop; onFinished is told.
  virtual void Finish();

  // The speed that flies `length` pixels in the sound's length less one second (one second when
  // that is 1 s or less, or the sound has no engine sound).
  static float SpeedForSound(float length, const SoundEffect* flightSound);

  // Fields, in order.
  Handle<ParticlesObject> particles{};
  Handle<Spline> path{};
  ResourceRef<SoundEffect> sound{};
  float travelled{};  // pixels along path
  float speed{};      // pixels per second
  MethodCallback onFinished{};  // called with the effect's handle when the flight ends
};

class StarLostEffect final : public SplineEffect {
 public:
  static constexpr const char* kImage = "data\\images\\gui\\menu_achieve\\time_star1";
  static constexpr float kBottom = 818.0f;  // the sparks stop below this

  StarLostEffect() = default;
  ~StarLostEffect() override = default;

  // A star falling from the point (see the header), on the current screen; the caller may drop
  // the handle.
  static Handle<StarLostEffect> Create(Point from);
  void Init(Point from);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> icon{};
  bool visible{};
  float scale{};
  float acceleration{};  // pixels per second, each second
};

// Entry `index` of the game's fixed splines; GameError when the list is shorter.
Handle<Spline> FixedSpline(int32_t index);

}  // namespace Game
