#include "game/app/goal_kind.h"

#include "runtime/goal_kind_names.h"

namespace Game {

void AllocateGoalKindNames() {
  GoalKindNames->Clear();
  GoalKindNames->ResizeZeroed(kGoalKindCount);
}

void FillGoalKindNames() {}

}  // namespace Game
