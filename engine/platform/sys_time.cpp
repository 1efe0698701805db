/*
 * Clock reads and sleeps first check one atomic flag: off, they use CLOCK_MONOTONIC and nanosleep;
 * on, they read or advance a shared 32-bit tick.
 */
#include "engine/platform/sys_time.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#include "engine/platform/sys_time_testing.h"

namespace {

std::atomic<bool> g_fake{false};
std::atomic<uint32_t> g_fakeTick{0};

double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

}  // namespace

uint32_t sysGetTickCount() {
  if (g_fake.load(std::memory_order_acquire)) return g_fakeTick.load(std::memory_order_acquire);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);  // wraps like the system tick count
}

double sysGetTimeMs() {
  // The fake value has whole milliseconds and wraps with its 32-bit tick; the real one does
  // neither.
  if (g_fake.load(std::memory_order_acquire)) return g_fakeTick.load(std::memory_order_acquire);
  return MonotonicMs();
}

void sysSleep(uint32_t ms) {
  if (g_fake.load(std::memory_order_acquire)) {
    g_fakeTick.fetch_add(ms, std::memory_order_acq_rel);
    return;
  }
  // 1500 ms becomes 1 s and 500000000 ns, as nanosleep rejects 1000000000 ns or more.
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal leaves the unslept time in left, so the loop sleeps only the rest.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void sysFakeClockEnable(uint32_t tick) {
  // Stored before the flag, so a thread that sees the flag on also sees this tick.
  g_fakeTick.store(tick, std::memory_order_release);
  g_fake.store(true, std::memory_order_release);
}

void sysFakeClockDisable() { g_fake.store(false, std::memory_order_release); }

bool sysFakeClockActive() { return g_fake.load(std::memory_order_acquire); }

void sysFakeClockSet(uint32_t tick) { g_fakeTick.store(tick, std::memory_order_release); }

void sysFakeClockAdvance(uint32_t ms) { g_fakeTick.fetch_add(ms, std::memory_order_acq_rel); }
