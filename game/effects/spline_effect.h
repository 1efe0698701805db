#pragma once
// Game::SplineEffect: a short flight across the screen, a standalone stream of particle sparks
// carried along a path of its own from where something happened to where it counts; and three
// flights built on it: Game::GoalCompletedEffect (goal_completed_effect.h), the sparks that carry a
// reached goal to its line in the goals band; Game::SecretPathApearringEffect, the sparks that run
// along a hidden path as it is revealed; Game::StarLostEffect, the time panel's star that drops off
// its mark when its time limit passes. (The star that flies into the level-completed dialog,
// Game::LevelCompletedStar, is a fourth.)
//
// Launch (start S, target T, particles P, template path K, sound N) runs the virtual Start:
//   - the flight is S's centre (K's first point without S), then K's points (all of them without
//     T, all but the last with T; so without S, K's first point is in it twice), then, with T,
//     (T.x - T.height / 2, T.y) and the middle of T's right edge;
//   - P starts; the effect takes P's box and stands at the flight's first point;
//   - N plays once; the speed makes the flight last the sound's length less one second (one second
//     for a sound of at most 1 s or without an engine sound);
//   - the effect and P go to layer 110, and the effect onto the game's current screen, which keeps
//     it: its creator may drop its handle at once.
// Update moves the effect and P's anchor along the flight; on the first step at its end, Finish
// stops P and calls onFinished (when bound) with the effect's handle. Finish comes once. After it
// the effect stands still at the end and, once P's last sparks have died, takes itself off its
// screen (a handle still held elsewhere keeps it, idle). A flight holds no handle of S or T: a
// target that goes mid-flight is not called (MethodCallback finds its slot empty).
//
// A flight that cannot be made (no template path; an empty one without S; a flight of no length,
// such as a hidden path of one point; a fixed spline missing from the game's list) is logged in
// one line and ends at once: the effect goes on the current screen without sparks or sound, and its
// first step finishes it (onFinished, bound after the creation, is called then) and takes it off.
//
// SecretPathApearringEffect (owner, path K): "data\particles\secret_path_sparks.pyro", placed by
// "Objects\SecretPath\Particles", run along K's own points from the first to the last with
// "task_completed" sounding. The owner is not kept.
//
// StarLostEffect (at a point p): the picture "data\images\gui\menu_achieve\time_star1" falls from p
// along "data\splines\star_lost_trail.xml" (the game's fixed spline 5) to 500 pixels below its last
// point, from 400 pixels per second gaining 100 each second, "star_lost" sounding once, trailing
// "goal_completed.pyro" sparks placed by "Objects\GoalCompleted\Particles" (layers 711 and 710).
// Its sparks stop once it is below y 818; it keeps falling, out of sight, until they have died and
// then leaves. Its path is kept in view coordinates (the wide side offset taken off p and added
// back to the position).
//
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
  // The sparks stop; onFinished is told. Update calls it once; an override calls this first.
  virtual void Finish();

  // The speed that flies `length` pixels in the sound's length less one second (one second when
  // that is 1 s or less, or the sound has no engine sound).
  static float SpeedForSound(float length, const SoundEffect* flightSound);

  // Fields, in order.
  Handle<ParticlesObject> particles{};
  Handle<Spline> path{};  // empty until the flight is made, and for one that could not be
  ResourceRef<SoundEffect> sound{};
  float travelled{};  // pixels along path
  float speed{};      // pixels per second
  MethodCallback onFinished{};  // called with the effect's handle when the flight ends
  bool finished{};              // Finish has run
  bool staysWhenDone{};         // a finished effect stays on its screen (the level-completed star)

 protected:
  // A flight that cannot be made: one log line naming why, and the effect goes on the current
  // screen, where its first step finishes it.
  void Refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The flight through `points`: a copy of the template (its granularity and closed flag) made of
  // them, in one rebuild.
  static Handle<Spline> FlightThrough(const Handle<Spline>& templatePath, const Array<IntPoint>& points);
  // For the updates: finished, and the sparks have died (or there are none), the effect leaves
  // its screen (unless it stays).
  void LeaveWhenDone();

 private:
  void PutOnCurrentScreen();
};

class SecretPathApearringEffect final : public SplineEffect {
 public:
  static constexpr const char* kSparks = "data\\particles\\secret_path_sparks.pyro";
  static constexpr const char* kPlacement = "Objects\\SecretPath\\Particles";

  SecretPathApearringEffect() = default;
  ~SecretPathApearringEffect() override = default;

  // Sparks along the path (see the header), on the current screen; the caller may drop the handle.
  static Handle<SecretPathApearringEffect> Create(const Handle<GameObject>& owner, Handle<Spline> hiddenPath);
  void Init(const Handle<GameObject>& owner, Handle<Spline> hiddenPath);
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

// The placement record of the goal and lost-star sparks.
inline constexpr const char* kGoalSparksPlacement = "Objects\\GoalCompleted\\Particles";
inline constexpr const char* kGoalSparks = "data\\particles\\goal_completed.pyro";

// Entry `index` of the game's fixed splines (game/app/game.h); empty when the list has none there.
Handle<Spline> FixedSpline(int32_t index);

}  // namespace Game
