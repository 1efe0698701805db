#pragma once
// Game::StoneFall: a stone that drops out of the sky onto a road (type id 112, the templates
// "Objects\StoneFall_0" .. "_2", variants 0 to 2, row "stone fall"). The level's stone-fall
// manager (stone_fall_manager.h) drops the free ones now and then; scene scripts drop particular
// ones (those whose placement has an "order" of 0 or more) through StartFalling.
//
// In the order a player sees it:
// - Waiting: invisible above the screen (drawn from minus its picture's height), its cells free
//   (the template's second blocked-point list), taking no clicks.
// - Armed (StartFalling): the landing spot blocks its cells at once (the template's first list)
//   and every walk is planned anew around it, before the stone shows; after the delay it launches.
// - Falling: down at 1000 px/s plus gravity 2000 px/s^2, turning at a random speed in
//   [-pi/2, pi/2] rad/s, in front of the level's objects (layer 6), the dust "stone_fall.pyro"
//   trailing it; its shadow "_shadow" grows in over the last 50 px. On the ground: "stone_fall"
//   plays, the dust stops and "stone_slap.pyro" bursts, and it bounces up at a tenth of its speed;
//   the second hit rests it, down among the ground objects (layer 0) for good.
// - Lying: it takes clicks; a click orders the pick of the row "stone fall" (work_order.h). An
//   order withdrawn before the pick begins leaves it lying, clickable again on its next step.
// - Being picked: no clicks; it fades with the pick (alpha 1 - progress).
// - Cleared: the goal "road woods goal" (kind 8) counts one from the main building (every clearing
//   of the same stone counts: it keeps its goal item), the worker who picked it collects the row's
//   profits with "+N" marks, its cells free and every walk planned anew, "work_finish" unless a
//   voice plays, and it is back in the sky; the manager leaves it alone for 30 s.
//
// Refused at construction with GameError (the loader leaves the stone out, with its line): a game
// whose objects sheet lacks the row. A missing stone or shadow picture is logged and the stone
// goes without it; a variant other than 0 to 2 has no pictures. A template without an enter point
// is logged: the manager never drops such a stone (nobody could clear it).
//
// Main thread only; the pick's callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class GameObjectEditor;

class StoneFall final : public MapObject {
 public:
  static constexpr const char* kInfoKey = "stone fall info";
  static constexpr float kLaunchSpeed = 1000.0f;  // px/s downward
  static constexpr float kHalfGravity = 1000.0f;  // half of 2000 px/s^2
  static constexpr float kBounce = -0.1f;         // the speed's factor at the first hit
  static constexpr float kShadowRange = 50.0f;    // px above the ground in which the shadow grows in
  static constexpr float kCooldown = 30.0f;       // seconds after a clearing
  static constexpr int32_t kFallLayer = 6;        // the first fall, before the objects
  static constexpr int32_t kGroundLayer = 0;
  static constexpr int32_t kSlapLayer = 5;
  static constexpr uint32_t kLyingCells = 0;  // the template's blocked-point lists
  static constexpr uint32_t kFreeCells = 1;
  static constexpr const char* kFallDust = "data\\particles\\stone_fall.pyro";
  static constexpr const char* kFallDustRecord = "Objects\\StoneFall\\Particles";
  static constexpr const char* kSlapDust = "data\\particles\\stone_slap.pyro";
  static constexpr const char* kSlapDustRecord = "Objects\\StoneFall\\SlapParticles";

  StoneFall(StoneFallEditor* stoneTemplate, GameObjectEditor* record);
  ~StoneFall() override = default;

  // The construction step (see the header comment).
  void Init(StoneFallEditor* stoneTemplate, GameObjectEditor* record);

  // The stones on screens now: the manager skips its search on a level without any.
  static int32_t OnScreens() { return onScreens_; }
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // At the placement record's X and Y plus the stone picture's box, the box's size.
  void ApplyPlacement() override;
  void Update(float dt) override;
  // The shadow (not in the highlight passes), then the stone turned by its tilt.
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // Arms the stone: it launches after `delay` seconds (at once for exactly 0); its cells block and
  // walks are planned anew now. The manager's drop, and the scenes'.
  void StartFalling(float delay);
  // The start of the flight.
  void Launch();

  // The pick's callbacks (the first worker's "pick").
  void OnPickStarted(Handle<Task> step);
  void OnPickProgress(Handle<Task> step);
  void OnPicked(Handle<Task> step);

  // Waiting for a fall the manager may start: neither armed nor falling, and cooled down.
  bool IsFree() const { return !armed && !falling && cooldown <= 0.0f; }
  // Its template has an enter point the workers can pick it from (the manager drops no other).
  bool CanBeCleared() const;
  // The stone's opacity byte for a fraction of `alpha` (the shadow's share).
  uint8_t AlphaByte(float share) const;
  // The shadow's share of `alpha` at the stone's height: (1 - f)^2, f the height over 50 px.
  float ShadowShare() const;

  // Fields, in order.
  Handle<Animation> stoneImage{};
  Handle<Animation> shadowImage{};
  Handle<ParticlesObject> fallDust{};
  Handle<ParticlesObject> slapDust{};
  float dustX{};          // the effects' anchor x before half the width: the stone's left edge
  float drawY{};          // the stone's drawn top edge; minus its height while waiting
  float segmentStartY{};  // drawY at the start of the flight segment
  uint8_t armed{};
  uint8_t falling{};  // from the launch until cleared
  int32_t bounces{};
  float alpha = 1.0f;
  float timer{};  // the delay left; in flight, the time since the segment began
  float angle{};  // radians
  float speed{};  // px/s at the segment's start; 0 at rest
  float spin{};   // rad/s
  float cooldown{};

 private:
  void ResetToSky();
  float PictureHeight() const;
  void Land();

  static inline int32_t onScreens_ = 0;
};

}  // namespace Game
