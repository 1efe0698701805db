#pragma once
// Game::GoalCompletedEffect: what flies from the object that completed a level goal to the goal's
// line in the goals band. The goal counts as completed only once it has arrived: its finished
// callback confirms the goal.
//
//   Handle<GoalCompletedEffect> effect = GoalCompletedEffect::Create(contributor, item);
//   effect->onFinished = MethodCallback::Bind(item.Index(), &GoalItem::OnEffectArrived);
//
// For now the flight is a plain timer: made, it puts itself on the game's level screen (layer 110;
// the current screen when no level is played) and plays "task_completed" at its start; after 1 s of
// its own updates it calls onFinished once, with itself as the argument, plays
// "task_completed_up" at its end and asks its screen to take it off. The way along the spline with
// the particles of "data\particles\goal_completed.pyro" comes with the effects.
//
// It moves in a straight line from the contributor's centre, or from the goal line's when there is
// no contributor (a goal reached by the level itself, or by the main building on a level without
// one), to the goal line's centre. It draws nothing and takes no input. Main thread only.

#include "game/app/game_object.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

namespace Game {

class GoalCompletedEffect final : public GameObject {
 public:
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr int32_t kLayer = 110;

  GoalCompletedEffect(const Handle<GameObject>& contributor, const Handle<GameObject>& goal);
  ~GoalCompletedEffect() override = default;

  // A new effect, launched.
  static Handle<GoalCompletedEffect> Create(const Handle<GameObject>& contributor, const Handle<GameObject>& goal);

  // Plays "task_completed" and puts the effect on the level screen.
  void Launch();

  void Update(float dt) override;

  MethodCallback onFinished{};  // called once, on arrival
  Point from{};                 // where the flight starts
  Point to{};                   // and ends
  float elapsed{};              // seconds flown
  uint8_t arrived{};
};

}  // namespace Game
