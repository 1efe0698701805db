#pragma once
// The engine's clocks.
//
// sysGetTickCount is a 32-bit millisecond tick from a monotonic clock; like the system tick count
// the engine was written against, it wraps to 0 after 2^32 ms, so durations are computed as
// unsigned differences. sysGetTimeMs is the same clock in fractional milliseconds.
//
// Tests switch to a fake clock that only moves when they say so (sys_time_testing.h); while it is
// on, sysSleep advances it instead of sleeping, so a loop that waits is still deterministic.

#include <cstdint>

uint32_t sysGetTickCount();
double sysGetTimeMs();
void sysSleep(uint32_t ms);

// True while a test runs the fake clock.
bool sysFakeClockActive();
