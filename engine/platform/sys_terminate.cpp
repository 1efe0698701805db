#include "engine/platform/sys_terminate.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <ctime>

#include "runtime/log.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
constexpr int kSignalCount = static_cast<int>(sizeof kSignals / sizeof kSignals[0]);

// Written by the handler: lock-free atomics are safe to touch from a signal handler.
std::atomic<int> g_requested{0};  // the first request's signal
std::atomic<bool> g_taken{false};
std::atomic<int64_t> g_firstAt{0};   // when the first request came (monotonic ns); 0 until noted
std::atomic<int64_t> g_burstNs{0};   // how long after the first a request still belongs to it
std::atomic<int> g_sameBurst{0};     // requests taken as the first's, not yet logged
std::atomic<int> g_sameBurstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<int64_t>::is_always_lock_free);

struct Watch {
  bool installed = false;
  struct sigaction previous {};
};
Watch g_watch[kSignalCount];

int64_t MonotonicNs() {  // clock_gettime is async-signal-safe
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

const char* SignalName(int sig) { return sig == SIGINT ? "SIGINT" : "SIGTERM"; }

void OnTerminationSignal(int sig, siginfo_t* info, void*) {
  const int64_t now = MonotonicNs();
  int none = 0;
  if (g_requested.compare_exchange_strong(none, sig)) {
    g_firstAt.store(now);
    return;
  }
  // A request is pending already. One that comes with it (a process and then its group signalled,
  // as `timeout` and session managers do) is the same request; a later one, or Ctrl+C pressed
  // again (the terminal's SIGINT comes from the kernel, a kill(2) of SIGINT does not), ends the
  // process. A first request still being noted on another thread is "with it".
  const bool fromKeyboard = sig == SIGINT && info && info->si_code == SI_KERNEL;
  const int64_t first = g_firstAt.load();
  if (!fromKeyboard && (first == 0 || now - first < g_burstNs.load())) {
    g_sameBurstSignal.store(sig);
    g_sameBurst.fetch_add(1);
    return;
  }
  // It ends the process, by the signal's default action (delivered when the handler returns, as
  // the signal is blocked while it runs).
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
}

// The requests that were taken as the first one since the last call, in one line.
void LogSameBurst() {
  const int count = g_sameBurst.exchange(0);
  if (count <= 0) return;
  kqLog("window", "%s came %s within %lld ms of the first termination request: taken as the same request",
        SignalName(g_sameBurstSignal.load()), count == 1 ? "again" : "more times",
        static_cast<long long>(g_burstNs.load() / 1000000));
}

}  // namespace

void sysWatchTerminationRequests(int burstMs) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  g_requested = 0;
  g_taken = false;
  g_firstAt = 0;
  g_burstNs = static_cast<int64_t>(burstMs > 0 ? burstMs : 0) * 1000000;
  g_sameBurst = 0;
  struct sigaction action {};
  action.sa_sigaction = &OnTerminationSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;  // the calls it interrupts go on (a save being written)
  sigemptyset(&action.sa_mask);
  for (const int sig : kSignals) sigaddset(&action.sa_mask, sig);
  for (int i = 0; i < kSignalCount; ++i) {
    Watch& watch = g_watch[i];
    if (watch.installed) continue;
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    if (::sigaction(kSignals[i], &action, &watch.previous) == 0) watch.installed = true;
  }
}

void sysStopWatchingTerminationRequests() {
  LogSameBurst();
  for (int i = 0; i < kSignalCount; ++i) {
    Watch& watch = g_watch[i];
    if (!watch.installed) continue;
    ::sigaction(kSignals[i], &watch.previous, nullptr);
    watch.installed = false;
  }
  g_requested = 0;
  g_taken = false;
}

int sysTakeTerminationRequest() {
  LogSameBurst();
  const int sig = g_requested.load();
  if (sig == 0 || g_taken.exchange(true)) return 0;
  return sig;
}

int sysTerminationRequested() { return g_requested.load(); }
