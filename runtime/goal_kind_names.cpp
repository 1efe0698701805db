/*
 * Holds the goal-kind key table and empties it at exit.
 */
#include "runtime/goal_kind_names.h"

constinit Global<Array<String>> GoalKindNames;

KQ_EXIT_STEP(goal_kind_names) { GoalKindNames.Reset(); }
