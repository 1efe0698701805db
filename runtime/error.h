#pragma once
// The game layer's one failure type. Where the game code gives up on an operation (an index out of
// range, a missing template, a full handle table, a broken data file) it throws a GameError; level
// loading and screen changes catch it, log its message and carry on.

#include <exception>
#include <string>

class GameError : public std::exception {
 public:
  explicit GameError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Throws a GameError with a printf-formatted message.
[[noreturn]] void ThrowGameError(const char* format, ...) __attribute__((format(printf, 1, 2)));
