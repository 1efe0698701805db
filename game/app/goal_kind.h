#pragma once
// GoalKind: the 124 kinds of level goals (wood to gather, houses to build, characters to talk to,
// ...), numbered 0 to 123 as the level records index their goals, and the column of the sheet
// "levels" that feeds each kind (goal_kinds.def).

#include <cstdint>
#include <string_view>

namespace Game {

enum class GoalKind : int32_t {
#define KQ_GOAL_KIND(number, kind, column) kind = number,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
};

inline constexpr int32_t kGoalKindCount = 0
#define KQ_GOAL_KIND(number, kind, column) +1
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
    ;

// Per kind, in kind order: the column of the sheet "levels" that feeds it.
inline constexpr std::string_view kGoalColumns[kGoalKindCount] = {
#define KQ_GOAL_KIND(number, kind, column) column,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
};

// The rows of goal_kinds.def are numbered 0, 1, 2, ... in order.
static_assert([] {
  int32_t expected = 0;
  for (const int32_t number : {
#define KQ_GOAL_KIND(number, kind, column) number,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
       }) {
    if (number != expected++) return false;
  }
  return expected == kGoalKindCount;
}());

// The goal kinds' text keys, GoalKindNames (runtime/goal_kind_names.h). The game's start-up makes
// the table, one empty key per kind, before the data load (each level record sizes its goals by
// it), then fills it; filling may run twice (it overwrites). Until the goals panel that shows them
// exists, the keys stay empty.
void AllocateGoalKindNames();
void FillGoalKindNames();

}  // namespace Game
