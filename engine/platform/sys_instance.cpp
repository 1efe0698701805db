#include "engine/platform/sys_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/platform/sys_window.h"
#include "runtime/byte_order.h"
#include "runtime/log.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kServeTimeoutMs = 500;  // a caller that connects sends its request at once

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The abstract-namespace address: a zero byte, then the name (cut to fit).
socklen_t MakeAddress(const std::string& channel, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const size_t room = sizeof addr.sun_path - 1;
  const size_t n = channel.size() < room ? channel.size() : room;
  std::memcpy(addr.sun_path + 1, channel.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

// Moves `size` bytes in or out within the time left; false on failure, end or timeout.
bool Transfer(int fd, uint8_t* buffer, size_t size, bool send, Clock::time_point deadline) {
  size_t done = 0;
  while (done < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, static_cast<short>(send ? POLLOUT : POLLIN), 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = send ? ::send(fd, buffer + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT)
                           : ::recv(fd, buffer + done, size - done, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Socket deadlines run on real time, even while a test runs the engine's fake clock.
Clock::time_point Deadline(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Matching requests not yet handed to the window: the one thing the answering thread and the main
// thread share.
std::atomic<uint32_t> g_windowRequests{0};

// Answers one caller (answering thread).
void Answer(int fd, const std::string& identifier, uint32_t reply) {
  if (!SameUser(fd)) {
    kqLog("instance", "a request from another user's process was ignored");
    return;
  }
  uint8_t block[kSysInstanceRequestBytes + 1] = {};
  if (!Transfer(fd, block, kSysInstanceRequestBytes, false, Deadline(kServeTimeoutMs))) {
    kqLog("instance", "an incomplete request was ignored");
    return;
  }
  const bool same = !identifier.empty() && identifier == reinterpret_cast<const char*>(block);
  const uint32_t result = same ? reply : 0;
  uint8_t answer[4] = {static_cast<uint8_t>(result), static_cast<uint8_t>(result >> 8),
                       static_cast<uint8_t>(result >> 16), static_cast<uint8_t>(result >> 24)};
  Transfer(fd, answer, sizeof answer, true, Deadline(kServeTimeoutMs));
  if (same) g_windowRequests.fetch_add(1, std::memory_order_release);
}

// The answering thread: callers one after the other until the stop pipe speaks.
void Serve(int listenFd, int stopFd, std::string identifier, uint32_t reply) {
  for (;;) {
    pollfd p[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      kqLog("instance", "the channel cannot be watched: %s; no more copies are answered", std::strerror(errno));
      return;
    }
    if (p[1].revents != 0) return;
    if (p[0].revents & (POLLERR | POLLNVAL)) {
      kqLog("instance", "the channel failed; no more copies are answered");
      return;
    }
    for (;;) {
      Fd caller(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC));
      if (caller.get() < 0) break;  // nobody else waits
      Answer(caller.get(), identifier, reply);
    }
  }
}

// The listening end; main thread only. The answering thread gets copies of what it needs when it
// starts and is joined before any of this changes.
struct Server {
  int listenFd = -1;
  int stopWrite = -1;
  int stopRead = -1;
  std::thread thread;
  uint32_t windowMessage = 0;

  ~Server() { Close(); }  // a program that ends without closing the channel stops the thread too

  void Close() {
    if (thread.joinable()) {
      const char stop = 1;
      while (::write(stopWrite, &stop, 1) < 0 && errno == EINTR) {
      }
      thread.join();
    }
    for (int* fd : {&listenFd, &stopWrite, &stopRead}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    windowMessage = 0;
    g_windowRequests.store(0, std::memory_order_relaxed);
  }
};

Server g_server;

}  // namespace

SysInstanceAsk sysInstanceAsk(const std::string& channel, const std::string& request, uint32_t* reply,
                              int timeoutMs) {
  *reply = 0;
  // Non-blocking, so that a copy whose queue of callers is full makes this one wait no longer.
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) {
    kqLog("instance", "cannot make a socket: %s", std::strerror(errno));
    return SysInstanceAsk::NoCopy;
  }
  sockaddr_un addr;
  const socklen_t len = MakeAddress(channel, addr);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
    if (errno == EAGAIN) {
      kqLog("instance", "the copy on the channel takes no more callers");
      return SysInstanceAsk::Failed;
    }
    return SysInstanceAsk::NoCopy;
  }
  if (!SameUser(fd.get())) {
    kqLog("instance", "the copy on the channel belongs to another user; not asked");
    return SysInstanceAsk::Foreign;
  }
  uint8_t block[kSysInstanceRequestBytes] = {};
  std::memcpy(block, request.data(), request.size() < sizeof block ? request.size() : sizeof block);
  uint8_t answer[4] = {};
  const Clock::time_point deadline = Deadline(timeoutMs);
  if (!Transfer(fd.get(), block, sizeof block, true, deadline) ||
      !Transfer(fd.get(), answer, sizeof answer, false, deadline)) {
    kqLog("instance", "the copy on the channel did not answer");
    return SysInstanceAsk::Failed;
  }
  *reply = ReadLE32(answer);
  return SysInstanceAsk::Answered;
}

bool sysInstanceListen(const std::string& channel, const std::string& identifier, uint32_t reply,
                       uint32_t windowMessage) {
  sysInstanceClose();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    kqLog("instance", "cannot make a socket: %s", std::strerror(errno));
    return false;
  }
  sockaddr_un addr;
  const socklen_t len = MakeAddress(channel, addr);
  int stop[2] = {-1, -1};
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0 ||
      ::pipe2(stop, O_CLOEXEC) != 0) {
    kqLog("instance", "cannot listen on the channel: %s", std::strerror(errno));
    ::close(fd);
    return false;
  }
  g_server.listenFd = fd;
  g_server.stopRead = stop[0];
  g_server.stopWrite = stop[1];
  g_server.windowMessage = windowMessage;
  try {
    g_server.thread = std::thread(Serve, fd, stop[0], identifier, reply);
  } catch (const std::system_error& e) {
    kqLog("instance", "cannot start answering on the channel: %s", e.what());
    g_server.Close();
    return false;
  }
  return true;
}

bool sysInstanceListening() { return g_server.listenFd >= 0; }

void sysInstanceClose() { g_server.Close(); }

void sysInstanceServe() {
  if (g_windowRequests.exchange(0, std::memory_order_acquire) == 0 || g_server.windowMessage == 0) return;
  sysSendMessage(g_server.windowMessage, 0, 0);
}
