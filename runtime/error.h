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

// A fixed table of the runtime (the handle table, the resource registry) has no free entry left.
// Its own type, so that a level's load can refuse a level too large for the tables and a level's
// step can leave out what it cannot make while play goes on.
class TableFullError : public GameError {
 public:
  using GameError::GameError;
};

// Throws a GameError with a printf-formatted message.
[[noreturn]] void ThrowGameError(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void ThrowTableFull(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports that `what` was left out because a table was full (`error` says which): the first drop
// since the last ResetLeftOutCount (a level's load) writes one line, the later ones are counted and
// written as one line per 1,000 drops.
void LogLeftOut(const char* what, const TableFullError& error);
void ResetLeftOutCount();
// Drops counted since the last reset.
int LeftOutCount();
