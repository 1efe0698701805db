#include "engine/platform/sys_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/platform/sys_window.h"
#include "runtime/byte_order.h"
#include "runtime/log.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_listen = -1;
uint32_t g_message = 0;
const char* g_request = nullptr;  // set while the window procedure handles a request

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

}  // namespace

SysInstanceAsk sysInstanceAsk(const std::string& channel, const std::string& request, uint32_t* reply,
                              int timeoutMs) {
  *reply = 0;
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) {
    kqLog("instance", "cannot make a socket: %s", std::strerror(errno));
    return SysInstanceAsk::NoCopy;
  }
  sockaddr_un addr;
  const socklen_t len = MakeAddress(channel, addr);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), len) != 0) return SysInstanceAsk::NoCopy;
  if (!SameUser(fd.get())) {
    kqLog("instance", "the copy on the channel belongs to another user; not asked");
    return SysInstanceAsk::Failed;
  }
  uint8_t block[kSysInstanceRequestBytes] = {};
  std::memcpy(block, request.data(), request.size() < sizeof block ? request.size() : sizeof block);
  uint8_t answer[4] = {};
  const Clock::time_point deadline = Deadline(timeoutMs);
  if (!Transfer(fd.get(), block, sizeof block, true, deadline) ||
      !Transfer(fd.get(), answer, sizeof answer, false, deadline)) {
    kqLog("instance", "the running copy did not answer");
    return SysInstanceAsk::Failed;
  }
  *reply = ReadLE32(answer);
  return SysInstanceAsk::Answered;
}

bool sysInstanceListen(const std::string& channel, uint32_t message) {
  sysInstanceClose();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    kqLog("instance", "cannot make a socket: %s", std::strerror(errno));
    return false;
  }
  sockaddr_un addr;
  const socklen_t len = MakeAddress(channel, addr);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0) {
    kqLog("instance", "cannot listen on the channel: %s", std::strerror(errno));
    ::close(fd);
    return false;
  }
  g_listen = fd;
  g_message = message;
  return true;
}

bool sysInstanceListening() { return g_listen >= 0; }

void sysInstanceClose() {
  if (g_listen >= 0) ::close(g_listen);
  g_listen = -1;
  g_message = 0;
}

void sysInstanceServe() {
  while (g_listen >= 0) {
    Fd fd(::accept4(g_listen, nullptr, nullptr, SOCK_CLOEXEC));
    if (fd.get() < 0) return;  // nothing waits (or the socket failed; the next pump tries again)
    if (!SameUser(fd.get())) {
      kqLog("instance", "a request from another user's process was ignored");
      continue;
    }
    // A copy sends its request right after connecting; one that does not is not waited for long.
    uint8_t block[kSysInstanceRequestBytes + 1] = {};
    if (!Transfer(fd.get(), block, kSysInstanceRequestBytes, false, Deadline(500))) {
      kqLog("instance", "an incomplete request was ignored");
      continue;
    }
    g_request = reinterpret_cast<const char*>(block);
    const auto result = static_cast<uint32_t>(sysSendMessage(g_message, 0, 0));
    g_request = nullptr;
    uint8_t answer[4] = {static_cast<uint8_t>(result), static_cast<uint8_t>(result >> 8),
                         static_cast<uint8_t>(result >> 16), static_cast<uint8_t>(result >> 24)};
    Transfer(fd.get(), answer, sizeof answer, true, Deadline(500));
  }
}

const char* sysInstanceRequest() { return g_request; }
