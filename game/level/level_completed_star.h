#pragma once
// The stars of a won level: Game::LevelCompletedStarSlot, one of the three empty star places of the
// level-completed dialog, and Game::LevelCompletedStar, the star that flies into one of them.
//
// A star (a spline effect, game/effects/spline_effect.h) leaves the time panel's star mark, or
// with no mark (relax mode) the first point of "data\splines\star_path_easy.xml", and flies
// through the points of "data\splines\star_path.xml" (respectively the easy path) into its slot,
// at 500 pixels per second gaining 250 each second, turning eight times a second and growing from
// the size of "data\images\gui\menu_achieve\time_star1" to that of the big star
// "data\images\gui\dialog_window\star" one second before its fly sound ends (within one second
// when the sound lasts 1 s or less, or has no voice). "star_fly" sounds twice as it leaves (the
// launch's and its own), "star_start" once, "star_end" on arrival, when the star turns invisible,
// its sparks stop and its arrival callback lights the slot. It stays on the screen, invisible.
//
//   const Handle<LevelCompletedStar> star = LevelCompletedStar::Create(markIcon, slot);
//   star->arrival = MethodCallback::Bind(slot->selfIndex, &LevelCompletedStarSlot::OnStarArrived);
//
// A slot draws "data\images\gui\dialog_window\star_slot" and, once lit, the big star over it (fully
// after 0.05 s) with a burst of "data\particles\bigstar_end.pyro" at its centre; a slot is lit once.
// The dialog moves, steps and draws its slots; they are not on the screen.
//
// A game spline list without entry 3 (entry 4 for a star without a mark), or an empty entry 3 for
// a star without a mark, throws GameError.
// Main thread only.

#include <cstdint>

#include "game/effects/particles_object.h"
#include "game/effects/spline_effect.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

namespace Game {

class LevelCompletedStarSlot;

class LevelCompletedStar final : public SplineEffect {
 public:
  static constexpr float kStartSpeed = 500.0f;
  static constexpr float kAcceleration = 250.0f;

  LevelCompletedStar() = default;
  ~LevelCompletedStar() override = default;

  // A star from the mark (empty: none) to the slot, flying on the current screen.
  static Handle<LevelCompletedStar> Create(Handle<GameObject> mark, Handle<LevelCompletedStarSlot> slot);
  static Handle<LevelCompletedStar> CreateForSlot(Handle<LevelCompletedStarSlot> slot) { return Create({}, slot); }
  void Init(Handle<GameObject> mark, Handle<LevelCompletedStarSlot> slot);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void Finish() override;

  // Fields, in order.
  Handle<Animation> image{};
  float angle{};  // radians
  float scale{};  // of the image's size, 0..1
  bool visible{};
  float acceleration{};  // pixels per second, each second
  MethodCallback arrival{};  // the slot to light and how: called on arrival with the star's handle
};

class LevelCompletedStarSlot final : public GameObject {
 public:
  static constexpr int32_t kBurstLayer = 999;

  LevelCompletedStarSlot();
  ~LevelCompletedStarSlot() override = default;

  static Handle<LevelCompletedStarSlot> Create() { return ::Create<LevelCompletedStarSlot>(); }

  // Lights the slot; nothing when it is lit already.
  void LightUp();
  // A star's arrival callback.
  void OnStarArrived(Handle<LevelCompletedStar> star);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> slotImage{};
  Handle<Animation> starImage{};
  Handle<ParticlesObject> burst{};
  float starAlpha{};  // 0..1
  bool arrived{};
};

}  // namespace Game
