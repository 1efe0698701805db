/*
 * Turns a level's elapsed seconds into a star count and into clock text. The mode first picks
 * three limits out of the level's row, and the time is then compared with them.
 */
#include "game/level/level_time.h"

#include <cmath>
#include <cstdio>

#include "game/app/game.h"
#include "game/app/levels_info.h"

namespace Game {

GameMode CurrentGameMode() {
  return gGame && gGame->currentPlayer ? gGame->currentPlayer->selectedMode : GameMode::Normal;
}

StarLimits StarLimitsOf(const LevelInfo& row, GameMode mode) {
  // Entries 0 to 2 serve relax mode as well as normal; hardcore reads 3 to 5.
  const size_t first = mode == GameMode::Hardcore ? 3 : 0;
  return {row.starTimes[first], row.starTimes[first + 1], row.starTimes[first + 2]};
}

int32_t StarsForTime(GameMode mode, float time, const StarLimits& limits) {
  if (mode == GameMode::Relax) return 3;
  if (time < limits[0]) return 3;
  return time < limits[1] ? 2 : 1;
}

WString FormatClockTime(float seconds) {
  // Not (seconds > 0): a NaN counts as 0 too; beyond a million hours the text stops growing.
  constexpr double kLongest = 3600.0e6;
  const double whole = !(seconds > 0.0f) ? 0.0 : std::trunc(std::fmin(static_cast<double>(seconds), kLongest));
  // The cap above keeps this cast defined even for an infinite time.
  const long long s = static_cast<long long>(whole);
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
  return WString::FromString(text);
}

}  // namespace Game
