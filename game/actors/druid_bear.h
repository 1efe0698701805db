#pragma once
// Game::DruidBear and Game::DruidBearPlayground: the druid's bear, an animal that lives on a small
// playground, plays there now and then, and runs to buried treasure chests as soon as they are
// revealed, digging and calling at them until the player orders the chest's work. Nobody sends the
// bear jobs: it composes its own tasks (game/actors/active_object.h).
//
// The playground is a level object (type id 124) placed from the level file. It makes the bear,
// stands it at its first enter point (the bear's hot spot there), records itself as the level's
// bear playground when it joins the level (LevelServices::SetBearPlayground) and puts the bear on
// the screen with itself, and takes it off with itself. It is 64 x 64, never hovered or clicked,
// and has no costs. Without an enter point the bear stays at (0, 0).
//
// The bear, each update:
// - it takes the pointer only while at its playground; the pointer entering it asks for a play,
//   at most once in 10 to 12 s (and puts its own play off to 15 to 20 s); leaving again before
//   the play has begun cancels it;
// - sounds: the run loop ("treasure_bear_run") while a step walks; the digging loop
//   ("treasure_bear_digging") while a "dig" step acts, held silent while the ambient manager holds
//   object sounds (the pause menu) and started again on the next dig update once it lets go; each
//   loop stops when its step ends. The butterfly of its play moves on while the "fun" set shows;
// - revealed chests (pendingChests, appended by Game::TreasureChest::Reveal): each one the level
//   map has a route to is taken off the list in turn, and the bear sets out for it, dropping what
//   it did (so of two reachable chests it goes for the later one). It calls ("treasure_bear_call")
//   as it sets out and again on arrival, then digs for 5 s; chests without a route wait on the
//   list and are tried again every update;
// - at its playground it plays the "fun" set for one run of the butterfly when asked, and asks
//   itself every 15 to 20 s;
// - guarding a chest whose work has not been ordered it calls and digs again, 5 s after its first
//   dig and every 15 s after that, counting only while no step runs; once the chest's work is
//   ordered (or the chest takes clicks no more) it walks home and is at play again on arrival.
//
// Sets (under "Data\Images\druid\"): "idle" (bear_idle\sw in every direction, clock started at a
// random time in 0..1 s), "move" (bear_run: n, nw, w, sw, s drawn, ne, e and se their mirror
// images; 0.05 s a frame), "dig" (bear_dig: s facing north and south, sw elsewhere, se mirrored;
// random clock), "fun" (bear_fun in every direction) and the butterfly "bear_fun_butterfly"
// drawn over the bear while it plays. The template is "Objects\DruidBear" (type id 123).
//
// Refused: a missing picture throws GameError from the constructor. A revealed chest whose
// template has no enter point cannot be reached: it is dropped from the list with a log line.
//
// Main thread only.

#include <cstdint>
#include <span>

#include "game/actors/active_object.h"
#include "game/actors/map_object.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/app/sound_owner.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class GameObjectEditor;

class DruidBear final : public ActiveObject, public SoundOwner {
 public:
  // The template, the sets, the sounds and the start values (see the header comment).
  DruidBear();
  ~DruidBear() override = default;

  static Handle<DruidBear> Make() { return ::Create<DruidBear>(); }

  void Init();

  // Stops the loops; off the screen the bear walks and sounds no more.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // Asks for a play unless one was asked for in the last 10 to 12 s.
  void OnMouseEnter() override;
  // Cancels a play asked for and not yet begun.
  void OnMouseLeave() override;
  void Update(float dt) override;
  // The current set, then the butterfly over it while the bear plays.
  void Draw(QuadBatcher& batcher) override;

  // SoundOwner: the digging loop, which the pause menu holds.
  std::span<const ResourceRef<SoundInstance>> LoopingSounds() const override { return {&diggingLoop, 1}; }

  // The steps' callbacks: a call on setting out for a chest and on arrival; the first dig done;
  // home again.
  void OnRunToChestStarted(Handle<Task> step);
  void OnDigDone(Handle<Task> step);
  void OnBackAtPlayground(Handle<Task> step);

  // Fields, in order.
  Handle<OrientedAnimation> idleAnimation{};  // "idle", also the first current set
  Handle<OrientedAnimation> funAnimation{};   // "fun"
  Handle<Animation> butterflyAnimation{};     // over the bear while it plays
  ResourceRef<SoundEffect> callSound{};       // "treasure_bear_call"
  ResourceRef<SoundEffect> runSound{};        // "treasure_bear_run", looped while running
  ResourceRef<SoundEffect> diggingSound{};    // "treasure_bear_digging", looped while digging
  ResourceRef<SoundInstance> runLoop{};       // the playing run loop
  ResourceRef<SoundInstance> diggingLoop{};   // the playing digging loop
  Array<Handle<MapObject>> pendingChests{};   // revealed and not yet taken up, in order
  Handle<MapObject> currentChest{};           // the chest the bear works for
  uint8_t busy{};                             // running to a newly taken chest and digging there
  uint8_t atPlayground = 1;                   // at (or back at) its playground
  uint8_t playRequested{};                    // a play starts on the next update
  float playTimer{};                          // seconds to the next play of its own accord
  float hoverCooldown{};                      // seconds until the pointer can start a play again
  float redigTimer = 5.0f;                    // seconds to the next call and dig at the chest

 private:
  // Step 3 of the update: the loops by the current step, and the butterfly.
  void UpdateSounds(const Task* step, float dt);
  // Takes up the reachable pending chests (see the header comment).
  void TakePendingChests();
  // At the playground: the play asked for, or the play timer.
  void UpdateAtPlay(float dt);
  // Away with a chest: digging again, or home once the chest is seen to.
  void GuardChest(float dt);
  // A task of one timed "dig" step at `chest`; returns the step.
  Handle<Task> Dig(const Handle<MapObject>& chest);
};

class DruidBearPlayground final : public MapObject {
 public:
  DruidBearPlayground(DruidBearPlaygroundEditor* playgroundTemplate, GameObjectEditor* placementRecord);
  ~DruidBearPlayground() override = default;

  // Makes the bear and stands it at the first enter point; 64 x 64, not hovered, not clicked, no
  // costs.
  void Init(DruidBearPlaygroundEditor* playgroundTemplate, GameObjectEditor* placementRecord);

  // The map object's; then the level's bear playground is this one and the bear joins the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The map object's; then the bear leaves the screen (the level keeps its record).
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The placement's position, 64 x 64.
  void ApplyPlacement() override;

  Handle<DruidBear> bear{};
};

}  // namespace Game
