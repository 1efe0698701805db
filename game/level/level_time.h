#pragma once
// The level timer as the level, its HUD and the level-completed dialog share it: the one rule that
// turns time into stars, the clock text of a time, and Game::TimePanelServices, what the level
// reaches of the HUD's time panel (game/hud/time_panel.h) through HudServices::Timer.
//
// Stars: in relax mode every level earns 3; otherwise a time below limit 1 earns 3, below limit 2
// earns 2, anything else 1 (a time exactly at a limit is past it). The limits are the columns
// "time1".."time3" of the level's row, or "time1_hardcore".."time3_hardcore" in hardcore mode.
//
//   const StarLimits limits = StarLimitsOf(gGame->levelsInfo.At(level.levelIndex), CurrentGameMode());
//   StarsForTime(CurrentGameMode(), level.levelTime, limits);   // 1, 2 or 3
//   FormatClockTime(3725.0f);                                    // u"01:02:05"
//
// Main thread only.

#include <array>
#include <cstdint>

#include "game/app/player.h"
#include "runtime/string.h"

namespace Game {

class LevelInfo;

// Limit 1, 2 and 3 in seconds; limit 3 is the whole time bar.
using StarLimits = std::array<float, 3>;

// The share of limit 3 that the time artefact pays back.
inline constexpr float kTimeBonusShare = 0.05f;

// The selected mode of the current player; normal without one.
GameMode CurrentGameMode();
// The row's three limits for the mode.
StarLimits StarLimitsOf(const LevelInfo& row, GameMode mode);
// 1, 2 or 3 by the rule above.
int32_t StarsForTime(GameMode mode, float time, const StarLimits& limits);
// The whole seconds of a time (cut toward 0; a negative time as 0) as hours, minutes and seconds,
// each at least two digits, joined by ":". 100 hours or more give more hour digits.
WString FormatClockTime(float seconds);

class TimePanelServices {
 public:
  // The stars the level's time earns now (the counted time while the end-of-level count runs).
  virtual int32_t GetStars() const = 0;
  // Limit 3, the length of the whole bar in seconds.
  virtual float FullTime() const = 0;
  // Pays `seconds` back into the level timer with the running green head, from the bar's start.
  virtual void PayBack(float seconds) = 0;
  // The end-of-level count: the time counts from `countedTime` up to limit 3 over 4 s, and every
  // star still shown flies to the level-completed dialog as the count passes its limit.
  virtual void StartCount(float countedTime, float remaining) = 0;

 protected:
  ~TimePanelServices() = default;
};

}  // namespace Game
