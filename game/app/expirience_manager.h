#pragma once
// Game::ExpirienceManager: experience points per action of the player ("action_build_house1",
// "event_goal_completed", ...), from the sheet "expirience" of "data\settings\settings.ods".
//
// This is its least form: the table of points per action key that the settings load fills, and
// the two running totals. Each row of the sheet is one action: its name (blanks around it dropped;
// a name of blanks only is skipped) is the key and its first cell, an integer cell (empty gives
// 0), the points. A key named twice, a refused cell, or a row without a cell (a header that names
// no column) throws GameError out of the load; without the sheet the table stays empty.

#include <cstdint>
#include <string_view>

#include "game/app/settings_sheet.h"
#include "runtime/containers.h"
#include "runtime/handle_table.h"

namespace Game {

class ExpirienceManager : public BaseClass {
 public:
  // Empties the table, then reads the sheet "expirience" of the settings workbook.
  void LoadSheet(const SettingsWorkbook& settings);
  // The points of an action key; 0 for a key that the sheet lacks.
  int32_t PointsOf(std::string_view key) const;

  int32_t total{};       // points credited since the game started
  int32_t levelTotal{};  // points credited since the current level was loaded
  StringMap<int32_t> points;
};

}  // namespace Game
