#pragma once
// Game::Druid: the second kind of unit the player commands. Every druid belongs to a druid hut,
// which makes it when the hut stands and keeps it; a druid walks, queues tasks, carries and
// delivers like every Game::Human and takes the druid jobs of the level: "cast" steps that work
// magic on an object and "dig" steps. What a cast or a dig does to its target is the target's
// business; the druid brings its look, its sounds, its prints in snow and its way home:
//
// - Home. A new druid is inside its hut (not drawn). The first step with a target that it starts
//   takes it out, with "building_ppl_out" at the druid itself (a hut has no door of its own); a
//   step that ends at its hut, or at the level's main building, while it is out takes it back in
//   with "building_ppl_in". Left outside with nothing to do, two seconds after its last task it
//   walks home, frees the places held at its home's door as it sets off, delivers what it carries
//   on arrival and goes in. Home is the hut, or the main building for a druid without one (its hut
//   gone, or let go by ReleaseReferences); a druid without a hut that ends a job at somebody's hut
//   heads for the main building at once. On a level without either it drops its tasks and stays
//   outside, as the worker does. A job withdrawn before the druid has set out leaves it inside
//   with its tasks dropped.
// - Animation sets, under "Data\Images\druid\": "idle" (the folder "stand"; the set at
//   construction, its clock started at a random time in 0..1), "move" ("run"; 0.05 s a frame at a
//   walk speed of 175, 175 / speed x 0.05 s at any other), "cast" and "dig"; and the magic overlay
//   ("magika"), kept apart from the actor's sets and drawn over the druid while it casts, at the
//   cast's own frame and direction. The art holds five views, n, nw, e, sw and s; ne, se and w are
//   their mirror images (nw, sw and e), the other way round from the worker's sets.
// - Sounds, at the druid, on the one update on which the current set reaches a frame: a cast's
//   frame 1 "druid_first_cast" on the first spell cycle of a step and "druid_cast" on the later
//   ones; a dig's frames 1 and 5 "worker_grab".
// - Loads. Starting a "cast" step empties the load without delivering it.
// - Footprints. Walking a route over a snow cell (ground class 2), one foot's print on frames 2 and
//   8 of the current set (code -(direction + 1)) and the other's on frames 5 and 11 (direction + 1).
//
// The template is "Objects\Druid" (a Game::WorkerEditor, type 5, shared with the workers), which
// gives the hot spot, the touch rectangle and the draw depth. Refused: MarkBusy and GoHome while no
// task is being composed (GameError); a missing picture of a set throws from the constructor.
//
// Main thread only.

#include <cstdint>
#include <utility>

#include "game/actors/human.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class MapObject;

class Druid final : public Human {
 public:
  // The template, the animation sets and the sounds; inside, showing "idle". `hut` (a druid hut,
  // or empty) is the druid's home.
  explicit Druid(Handle<MapObject> hut);
  ~Druid() override = default;

  static Handle<Druid> Create(Handle<MapObject> hut) { return ::Create<Druid>(std::move(hut)); }
  static Handle<Druid> Make(Handle<MapObject> hut) { return Create(std::move(hut)); }

  // The four sets under their names, the magic overlay apart (see the header comment). A set
  // entered under a name already taken throws GameError.
  void Init(Handle<MapObject> hut);

  // Lets go of the hut (it lets go of the druid) and of the tasks; from then on the druid goes
  // home to the main building.
  void ReleaseReferences() override;
  void Update(float dt) override;
  // The human, then the magic overlay while it casts.
  void Draw(QuadBatcher& batcher) override;
  // Empties the load when the current step casts.
  void DropCarried() override;
  // The human's start (OnJobStarted); the step's first spell sound to come; DropCarried.
  void OnStepStarted(Handle<Task> step) override;
  // The level's walk speed, and the move set's frame time in step with it.
  void ApplyWalkSpeed() override;
  // The human's, then a step of its own in the task being composed that calls OnBusyStepStarted.
  void MarkBusy(float seconds) override;
  // Appends a step home, to the hut (the main building without one; where it stands without
  // either) with that action, half a second long, calling OnHomeStepStarted and
  // OnHomeStepFinished.
  void GoHome(const String& action) override;
  void OnJobStarted(Handle<Task> step) override;
  void OnJobFinished(Handle<Task> step) override;
  // The way home (see the header comment).
  void OnIdle() override;

  // The druid's home now: its hut, else the level's main building, else empty.
  Handle<MapObject> Home() const;

  // Fields, in order.
  Handle<MapObject> hut{};                    // the druid's home; empty for none
  Handle<OrientedAnimation> moveAnimation{};  // "move", also in `animations`
  Handle<OrientedAnimation> magicAnimation{};  // the overlay while casting; not in `animations`
  ResourceRef<SoundEffect> castSound{};       // "druid_cast"
  ResourceRef<SoundEffect> firstCastSound{};  // "druid_first_cast"
  uint8_t firstCastPlayed{};                  // the step's first spell sound has played
  ResourceRef<SoundEffect> grabSound{};       // "worker_grab", while digging

 private:
  // The step's action is `action`.
  static bool Is(const Task* step, const char* action) { return step && step->action == action; }
  // The overlay at the cast's frame, and the spell's sound on frame 1.
  void UpdateCast(float dt);
};

}  // namespace Game
