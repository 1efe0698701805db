#pragma once
// The fake clock's controls. Only tests and benchmarks include this header.

#include <cstdint>

#include "engine/platform/sys_time.h"

void sysFakeClockEnable(uint32_t tick);  // starts the fake clock at the given tick
void sysFakeClockDisable();
void sysFakeClockSet(uint32_t tick);
void sysFakeClockAdvance(uint32_t ms);
