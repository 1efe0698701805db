#pragma once
// A helper thread that does one piece of work beside the main thread, waited for at the latest
// when its owner goes (at the program's end for a static one). Where no thread can be had, the
// work is not done on one: Start says so, and the caller does it another way.

#include <system_error>
#include <thread>
#include <utility>

class HelperThread {
 public:
  HelperThread() = default;
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;
  ~HelperThread() { Wait(); }

  // Starts the work on a thread of its own; false, with nothing started, when no thread can be had.
  template <class Work>
  bool Start(Work&& work) {
    Wait();
    try {
      thread_ = std::thread(std::forward<Work>(work));
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }
  // Waits for the work to end; what it wrote may be read from then on.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  bool Running() const { return thread_.joinable(); }

 private:
  std::thread thread_;
};
