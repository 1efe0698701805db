#pragma once
// The farms: Game::FoodFactory (the farm) and Game::FoodFactory2 (the improved farm), the
// production buildings that yield food (rows "foodfactory1" and "foodfactory2"). Both collect as
// every factory does (game/buildings/factory.h); what they add is how they look and sound.
//
// The farm cross-fades three clips of its folder, placed by the "Farm" record's "WorkClip",
// "WorkPauseClip" and "IdleClip" offsets from where its picture stands (its placement plus its
// lot's):
// - workBlend, the working picture's share, rises 3 a second while a collect runs (work above 0)
//   and is not finishing, and falls 3 a second otherwise: a third of a second fades it fully, and
//   it starts to fade out 0.3 s before the step ends;
// - the work clip plays through once, then the idle and pause clips run; while a collect runs, the
//   moment either reaches its last frame all three rewind, so a working farm shows work, pause,
//   work, pause; an idle one keeps the work clip on its last frame;
// - drawn, standing and whole only, with no material and in white: the work clip (or the pause
//   clip once the work clip is at its last frame) at alpha workBlend, then, while workBlend is
//   below 1, the idle clip opaque over it;
// - its foundation flag ("NullPhaseFlag") waves twice as fast as other buildings'.
//
// The improved farm turns a windmill cross ("cross") drawn in perspective by the "ImprovedFarm"
// record's "Cross" (its position from the building, its two tilt angles in degrees, its distance
// in pixels): the cross's speed, 0.5 radians a second at first, rises 1 a second to 2 while the
// mill works, falls 1 a second to 0.25 while it is idle and holds while an order waits; its angle
// grows by speed x max(1, generation factor) a second. A worker starting work plays
// "windmill_start_work", or "windmill_start_work_short" when the generation bonus shortened the
// step. The cross is drawn only standing and whole, and not in a pass with a material set.
//
// A broken farm neither fades nor animates nor draws its clips or cross.
//
// Both are made by their Make (the lot's start values and the shop's items); a picture the game
// does not hold throws GameError from the construction. Main thread only.

#include "data/metadata/metadata_views.h"
#include "game/buildings/factory.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class FoodFactory final : public Factory {
 public:
  static constexpr float kClipFrameTime = 0.1f;

  FoodFactory();
  ~FoodFactory() override = default;

  // A new farm, not built (build progress 0).
  static Handle<FoodFactory> Make();

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Metadata::Farm> settings{};
  Handle<Animation> idleClip{};   // "farm_idle"
  Handle<Animation> workClip{};   // "farm_work"
  Handle<Animation> pauseClip{};  // "farm_work_pause"
};

class FoodFactory2 final : public Factory {
 public:
  static constexpr float kStartSpeed = 0.5f;  // radians per second
  static constexpr float kMinSpeed = 0.25f;
  static constexpr float kMaxSpeed = 2.0f;
  static constexpr float kScreenWidth = 1024.0f, kScreenHeight = 768.0f;
  static constexpr float kNearPlane = 1.0f, kFarPlane = 10000.0f;

  FoodFactory2();
  ~FoodFactory2() override = default;

  // A new improved farm, not built (build progress 0).
  static Handle<FoodFactory2> Make();

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The factory's start, then the start sound: the short one when the step is shorter than the
  // row's working time.
  void OnCollectStarted(Handle<Task> step) override;

  // The transform the cross is drawn with, for a cross of frames w x h: the screen projection
  // that puts the "Cross" record's plane in perspective about its centre.
  Matrix4 CrossTransform(float w, float h) const;

  // Fields, in order.
  Handle<Metadata::ImprovedFarm> settings{};
  Handle<Animation> cross{};  // "cross": its elapsed time is its angle in radians
  float crossSpeed = kStartSpeed;
};

}  // namespace Game
