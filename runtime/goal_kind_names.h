#pragma once
// The global table of goal-kind text keys, one per goal kind: filled by the game at start-up,
// read with the checked GoalKindNames->At(kind), emptied by its exit step.

#include "runtime/array.h"
#include "runtime/globals.h"
#include "runtime/string.h"

extern constinit Global<Array<String>> GoalKindNames;
