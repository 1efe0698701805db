#pragma once
// The channel between copies of the game that keeps one copy running: an abstract Unix socket
// (no file; it vanishes with its process), named by the caller.
//
// The running copy listens on the channel. A new copy connects and sends a 512-byte request (its
// identifier, zero-filled behind); the running copy's window procedure reads it while it handles
// the channel's registered message and its result goes back as a 32-bit reply. Both ends check
// that the other process belongs to the same user; another user's process is neither asked nor
// answered.

#include <cstdint>
#include <string>

inline constexpr size_t kSysInstanceRequestBytes = 512;

enum class SysInstanceAsk {
  NoCopy,    // nobody listens on the channel
  Answered,  // the running copy replied (the reply says what it thinks of the request)
  Failed,    // somebody listens but gave no usable answer in time (or belongs to another user)
};

// Asks the copy listening on `channel`; waits at most `timeoutMs` for its reply.
SysInstanceAsk sysInstanceAsk(const std::string& channel, const std::string& request, uint32_t* reply,
                              int timeoutMs = 10000);

// Listens on `channel`; every request that arrives is handed to the window procedure as `message`
// (see sysInstanceServe). False, with a log line, when the channel is taken or sockets fail.
bool sysInstanceListen(const std::string& channel, uint32_t message);
bool sysInstanceListening();
void sysInstanceClose();

// Answers every request waiting on the channel: sends the window the message given to
// sysInstanceListen (both parameters 0) and replies with its result. The message pump calls it.
void sysInstanceServe();

// While the window procedure handles that message: the request text (up to its first zero byte);
// nullptr at any other time, like a shared block that cannot be opened.
const char* sysInstanceRequest();
