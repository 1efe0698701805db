#pragma once
// Termination requests: SIGTERM (a logout or shutdown, `kill`, a service manager) and SIGINT
// (Ctrl+C in the terminal that started the game).
//
// Once watched, the first request is only noted: the window's message pump turns it into a close
// message (sys_window.h), so the game ends as when its window is closed: without its farewell
// screen, with its shut-down saves. Requests that come within three seconds of the first (a
// process and then its group signalled, as `timeout`, session and service managers do) are the
// same request, noted in one log line; a later one, or Ctrl+C pressed again in the terminal, ends
// the process at once by the signal's default action. A signal that was ignored when the process
// started (a game started with nohup, or in the background of a script) stays ignored. SDL is told
// to leave both signals alone: its own handler dropped requests while the game drew.

inline constexpr int kTerminationBurstMs = 3000;

// Installs the handler for both signals. Call once, before SDL starts. A request `burstMs` or more
// after the first ends the process.
void sysWatchTerminationRequests(int burstMs = kTerminationBurstMs);

// Puts back the actions the signals had before, and forgets a pending request.
void sysStopWatchingTerminationRequests();

// The signal of a request not yet taken, and takes it: 0 when there is none.
int sysTakeTerminationRequest();

// The signal of the first request since watching began (taken or not), 0 for none.
int sysTerminationRequested();
