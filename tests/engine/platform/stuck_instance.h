#pragma once
// A copy of the game that holds the single-instance channel but is stuck: a socket bound to the
// channel that never accepts its callers.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace testing_support {

class StuckInstance {
 public:
  // `backlog`: how many callers wait in its queue before it takes no more.
  explicit StuckInstance(const std::string& channel, int backlog = 8) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, channel.data(), channel.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + channel.size());
    ok_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), len) == 0 && ::listen(fd_, backlog) == 0;
  }
  ~StuckInstance() { ::close(fd_); }
  StuckInstance(const StuckInstance&) = delete;
  StuckInstance& operator=(const StuckInstance&) = delete;
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

}  // namespace testing_support
