#pragma once
// The engine's clocks.
//
// sysGetTickCount is a 32-bit millisecond tick from a monotonic clock; like the system tick count
// the engine was written against, it wraps to 0 after 2^32 ms, so durations are computed as
// unsigned differences. sysGetTimeMs is the same clock in fractional milliseconds.
//
// Tests switch to a fake clock that only moves when they say so; while it is on, sysSleep advances
// it instead of sleeping, so a loop that waits is still deterministic.

#include <cstdint>

uint32_t sysGetTickCount();
double sysGetTimeMs();
void sysSleep(uint32_t ms);

void sysFakeClockEnable(uint32_t tick);  // starts the fake clock at the given tick
void sysFakeClockDisable();
bool sysFakeClockActive();
void sysFakeClockSet(uint32_t tick);
void sysFakeClockAdvance(uint32_t ms);
