#pragma once
// The channel between copies of the game that keeps one copy running: an abstract Unix socket
// (no file; it vanishes with its process), named by the caller.
//
// The running copy listens on the channel and answers from a thread of its own, from the moment
// it takes the channel: a long data load or a modal box on the main thread does not keep a new
// copy waiting. A new copy connects and sends a 512-byte request (its identifier, zero-filled
// behind); the answer is a 32-bit reply: the listener's reply value when the request is the
// listener's own identifier, else 0. A matching request also asks for the window: the next time
// the main thread's message pump looks (sysInstanceServe), the window procedure receives the
// listener's registered message and brings the window to the front. Both ends check that the
// other process belongs to the same user; another user's process is neither asked nor answered.
//
// The answering thread shares only atomics with the main thread (the count of window requests and
// a stop request through a pipe); it touches no other state of the engine.

#include <cstdint>
#include <string>

inline constexpr size_t kSysInstanceRequestBytes = 512;
// How long a new copy waits for the running one. Its thread answers at once, so a copy that takes
// longer is stuck; the new copy does not start either way.
inline constexpr int kSysInstanceAskTimeoutMs = 3000;

enum class SysInstanceAsk {
  NoCopy,    // nobody listens on the channel
  Answered,  // the running copy replied (the reply says what it thinks of the request)
  Failed,    // somebody holds the channel but gave no answer in time (or took no more callers)
  Foreign,   // the process on the channel belongs to another user: it was not asked
};

// Asks the copy listening on `channel`; waits at most `timeoutMs` for its reply.
SysInstanceAsk sysInstanceAsk(const std::string& channel, const std::string& request, uint32_t* reply,
                              int timeoutMs = kSysInstanceAskTimeoutMs);

// Takes the channel and starts answering on it (see above). False, with a log line, when the
// channel is taken or sockets fail.
bool sysInstanceListen(const std::string& channel, const std::string& identifier, uint32_t reply,
                       uint32_t windowMessage);
bool sysInstanceListening();
// Stops answering and gives the channel up.
void sysInstanceClose();

// Main thread (the message pump): when copies asked for the window since the last call, sends the
// window the registered message once (both parameters 0).
void sysInstanceServe();
