#pragma once
// GoalKind: the 124 kinds of level goals (wood to gather, houses to build, characters to talk to,
// ...), numbered 0 to 123 as the level records index their goals, with each kind's text key and the
// column of the sheet "levels" that feeds it (goal_kinds.def).
//
// A level's row gives every kind a target; a target of 0 (an empty cell) means the kind is no goal
// of that level. The objects that count toward a goal find its goal item by kind.

#include <cstdint>
#include <string_view>

namespace Game {

enum class GoalKind : int32_t {
#define KQ_GOAL_KIND(number, kind, key, column) kind = number,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
};

inline constexpr int32_t kGoalKindCount = 0
#define KQ_GOAL_KIND(number, kind, key, column) +1
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
    ;

// Per kind, in kind order: its text key ("upgrade house21 goal", "pickup crystal goal info").
inline constexpr std::string_view kGoalKindKeys[kGoalKindCount] = {
#define KQ_GOAL_KIND(number, kind, key, column) key,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
};

// Per kind, in kind order: the column of the sheet "levels" that feeds it.
inline constexpr std::string_view kGoalColumns[kGoalKindCount] = {
#define KQ_GOAL_KIND(number, kind, key, column) column,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
};

// The rows of goal_kinds.def are numbered 0, 1, 2, ... in order.
static_assert([] {
  int32_t expected = 0;
  for (const int32_t number : {
#define KQ_GOAL_KIND(number, kind, key, column) number,
#include "game/app/goal_kinds.def"
#undef KQ_GOAL_KIND
       }) {
    if (number != expected++) return false;
  }
  return expected == kGoalKindCount;
}());

// GoalKindNames (runtime/goal_kind_names.h): the text keys by kind, the table through which the
// goals panel names a goal. Its count is 0 until it is allocated and 124 after; GoalKindNames->At
// outside 0 .. count - 1 throws GameError. Every level record sizes its goals by that count, so the
// game's start-up fills the table before the settings are read. The exit step `goal_kind_names`
// frees it (GoalKindNames.Reset(): every key released, count 0).
//
// AllocateGoalKindNames: any old table freed, then 124 empty keys.
// FillGoalKindNames: allocates, then stores each kind's key at its index. May run again; each run
// gives the same table.
void AllocateGoalKindNames();
void FillGoalKindNames();

}  // namespace Game
