/*
 * Sizes the goal key table afresh, then stores each constant key at its kind's index.
 */
#include "game/app/goal_kind.h"

#include "runtime/goal_kind_names.h"

namespace Game {

void AllocateGoalKindNames() {
  GoalKindNames.Reset();
  GoalKindNames->ResizeZeroed(kGoalKindCount);
}

void FillGoalKindNames() {
  AllocateGoalKindNames();
  // At throws outside the table's count, so the allocation must come first.
  for (int32_t kind = 0; kind < kGoalKindCount; ++kind) GoalKindNames->At(kind) = String(kGoalKindKeys[kind]);
}

}  // namespace Game
