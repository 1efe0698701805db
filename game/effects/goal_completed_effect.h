#pragma once
// Game::GoalCompletedEffect: the sparks that fly from the object whose work reached a level goal to
// the goal's line in the goals band (a spline effect, spline_effect.h). The goal counts as
// completed only once they have arrived: the effect's finished callback confirms the goal.
//
//   Handle<GoalCompletedEffect> effect = GoalCompletedEffect::Create(contributor, item);
//   effect->onFinished = MethodCallback::Bind(item.Index(), &GoalItem::OnEffectArrived);
//
// The sparks are "data\particles\goal_completed.pyro", placed by "Objects\GoalCompleted\Particles".
// Their way is one of the game's fixed splines, chosen by the contributor's vertical centre: with
// y below 256 "data\splines\test1.xml" (entry 1), below 512 "data\splines\test2.xml" (entry 2),
// further down or without a contributor "data\splines\test.xml" (entry 0). The flight runs from the
// contributor's centre (the template's first point without one) through the template's points but
// its last to the goal line's left end, (x - height / 2, y), and on to the middle of its right
// edge. "task_completed" sounds as it leaves, "task_completed_up" once on arrival. Made, it is on
// the game's current screen; it takes itself off once its sparks have died.
//
// A missing fixed spline is logged in one line and the effect ends at once: the goal is confirmed
// on its first step. Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/effects/spline_effect.h"
#include "runtime/handle_table.h"

namespace Game {

class GoalCompletedEffect final : public SplineEffect {
 public:
  GoalCompletedEffect() = default;
  ~GoalCompletedEffect() override = default;

  // A new effect from the contributor (may be empty) to the goal's line, launched.
  static Handle<GoalCompletedEffect> Create(const Handle<GameObject>& contributor, const Handle<GameObject>& goal);
  void Init(const Handle<GameObject>& contributor, const Handle<GameObject>& goal);

  // The entry of the game's fixed splines that a flight from this contributor follows.
  static int32_t TemplateFor(const GameObject* contributor);

  void Finish() override;
};

}  // namespace Game
