#include "engine/platform/sys_terminate.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
constexpr int kSignalCount = static_cast<int>(sizeof kSignals / sizeof kSignals[0]);

// Written by the handler: lock-free atomics are safe to touch from a signal handler.
std::atomic<int> g_requested{0};  // the first request's signal
std::atomic<bool> g_taken{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct Watch {
  bool installed = false;
  struct sigaction previous {};
};
Watch g_watch[kSignalCount];

void OnTerminationSignal(int sig) {
  int none = 0;
  if (g_requested.compare_exchange_strong(none, sig)) return;
  // A request is pending already: this one ends the process, by the signal's default action
  // (delivered when the handler returns, as the signal is blocked while it runs).
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
}

}  // namespace

void sysWatchTerminationRequests() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  g_requested = 0;
  g_taken = false;
  struct sigaction action {};
  action.sa_handler = &OnTerminationSignal;
  action.sa_flags = SA_RESTART;  // the calls it interrupts go on (a save being written)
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
  const int sig = g_requested.load();
  if (sig == 0 || g_taken.exchange(true)) return 0;
  return sig;
}

int sysTerminationRequested() { return g_requested.load(); }
